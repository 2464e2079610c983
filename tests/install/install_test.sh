#!/usr/bin/env bash
# install_test.sh SOURCE_DIR BUILD_DIR VERSION
# Installs the build into a temporary DESTDIR below a prefix with a space and Japanese
# letters, moves the prefix elsewhere, and runs the installed programs in a mount
# namespace where the source tree and the build folder are empty (or, where namespaces
# are not allowed, under strace, which must show no access to them). Then checks the
# menu entry and builds the Debian package, whose files must be the installed ones.
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
version=$3
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

# Outside the build folder: a program there counts as the build's own.
work=$(mktemp -d /tmp/tov-install-test.XXXXXX)
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
case "$work/" in "$build_dir"/*|"$source_dir"/*) fail "the temporary folder lies in the tree" ;; esac

step "install into DESTDIR with the prefix /opt/tov ページ, then move the prefix"
prefix="/opt/tov ページ"
DESTDIR="$work/stage" cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"
installed="$work/moved ページ"
mv "$work/stage$prefix" "$installed"
rm -rf "$work/stage"

step "layout"
libdir=$(cd "$installed" && ls -d lib/*/tovpage 2>/dev/null || ls -d lib/tovpage)
for f in bin/tovhost bin/tovsim "$libdir/modules/libtovaffiliateZ2a.so" "$libdir/libtovhost.so" \
         share/applications/tovhost.desktop share/icons/hicolor/scalable/apps/tovhost.svg \
         share/man/man1/tovhost.1.gz share/man/man1/tovsim.1.gz \
         share/doc/tovaffiliate/copyright share/doc/tovaffiliate/changelog.gz; do
  [ -f "$installed/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$installed/share/icons/hicolor/${size}x${size}/apps/tovhost.png"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file "$icon")"
done
for page in tovhost tovsim; do
  gzip -dc "$installed/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1 .*$version" \
    || fail "the manual page of $page has no title line with the version"
done
# Every file of the data folder, as it is in the source tree (the icon generator aside).
(cd "$source_dir/data" && find . -type f ! -name '*.py' | sort) >"$work/data.list"
[ -s "$work/data.list" ] || fail "no data files"
while IFS= read -r f; do
  cmp -s "$source_dir/data/$f" "$installed/share/tovaffiliate/$f" || fail "data file $f differs or is missing"
done <"$work/data.list"
if find "$installed" -name '*.py' | grep -q .; then fail "the icon generator is installed"; fi
# No search path of an installed file points outside itself, and none is empty (an empty
# entry searches the working folder); the same for the build's own program and libraries.
check_search_paths() {
  local elf=$1 inside=$2 paths entry
  paths=$(readelf -d "$elf" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || return 0
  IFS=: read -ra entries <<<"$paths:"
  [ "${paths: -1}" != ":" ] || fail "$elf has an empty search path entry: $paths"
  for entry in "${entries[@]}"; do
    [ -n "$entry" ] || fail "$elf has an empty search path entry: $paths"
    [ "$inside" = yes ] && case "$entry" in '$ORIGIN'*) ;; *) fail "$elf searches $entry" ;; esac
  done
  return 0
}
for elf in "$installed/bin/tovhost" "$installed/bin/tovsim" "$installed/$libdir"/*.so "$installed/$libdir/modules"/*.so; do
  check_search_paths "$elf" yes
done
for elf in "$build_dir/app/tovhost" "$build_dir/$libdir"/*.so "$build_dir/$libdir/modules"/*.so; do
  check_search_paths "$elf" no
done

step "desktop-file-validate"
desktop-file-validate "$installed/share/applications/tovhost.desktop"
grep -q '^Name\[ja\]=' "$installed/share/applications/tovhost.desktop" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$installed/share/applications/tovhost.desktop" || fail "no Japanese comment"
grep -q '^MimeType=text/html;$' "$installed/share/applications/tovhost.desktop" || fail "no MimeType"
grep -q '^Exec=tovhost %f$' "$installed/share/applications/tovhost.desktop" || fail "Exec does not take a file"

# Runs a command where the source tree and the build folder cannot be seen: a clean
# environment, a home and working folder of its own, offscreen windows.
mkdir -p "$work/home" "$work/run"
cp "$here"/*.tov "$source_dir/tests/app/e2e/page.html" "$work/run/"
hidden_env=(env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
if unshare -m --propagation private true 2>/dev/null; then
  hide="namespace"
else
  command -v strace >/dev/null || fail "neither a mount namespace nor strace is available to hide the tree"
  hide="strace"
fi
step "the tree is hidden by: $hide"
run_hidden() {
  if [ "$hide" = namespace ]; then
    unshare -m --propagation private bash -c '
      mount -t tmpfs tmpfs "$1" && { [ -d "$2" ] && mount -t tmpfs tmpfs "$2" || true; } || exit 99
      shift 2; cd "$WORKDIR" && exec "$@"' hide "$build_dir" "$source_dir" "$@"
  else
    (cd "$WORKDIR" && strace -f -qq -e trace=%file -o "$work/strace.log" "$@")
    local status=$?
    if grep -F -e "$source_dir" -e "$build_dir" "$work/strace.log" | grep -v "^[0-9]* *+++" | head -5 | grep .; then
      fail "the installed program reached into the source tree or the build folder"
    fi
    return $status
  fi
}
export WORKDIR="$work/run"
tovhost="$installed/bin/tovhost"

step "--help, --version and bad options (no display needed)"
out=$(run_hidden env -i PATH=/usr/bin:/bin "$tovhost" --version) || fail "--version failed"
[ "$out" = "tovhost $version" ] || fail "--version said: $out"
out=$(run_hidden env -i PATH=/usr/bin:/bin "$tovhost" --help) || fail "--help failed"
grep -q "Usage: tovhost" <<<"$out" || fail "--help said: $out"
out=$(run_hidden env -i PATH=/usr/bin:/bin "$installed/bin/tovsim" --version) || fail "tovsim --version failed"
[ "$out" = "tovsim $version" ] || fail "tovsim --version said: $out"
for args in "--bogus" "--script" "--module" "a.html b.html"; do
  set +e
  # shellcheck disable=SC2086
  err=$(run_hidden env -i PATH=/usr/bin:/bin "$tovhost" $args 2>&1 >/dev/null)
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "tovhost $args ended with $status"
  [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q "^tovhost: " <<<"$err" || fail "tovhost $args said: $err"
done

step "the installed demo"
run_hidden "${hidden_env[@]}" "$tovhost" --demo --script "$work/run/installed_demo.tov" \
  || fail "the demo script failed"
cmp "$work/run/saved.html" "$source_dir/app/demo/sample.html" || fail "the sample page was not saved unchanged"

step "a module in the working folder or beside the program is never loaded"
module="$installed/$libdir/modules/libtovaffiliateZ2a.so"
cp "$module" "$work/run/libtovaffiliateZ2a.so"
cp "$module" "$installed/bin/libtovaffiliateZ2a.so"
mv "$module" "$work/module.away"
run_hidden "${hidden_env[@]}" "$tovhost" --script "$work/run/module_elsewhere.tov" \
  || fail "a module outside the install folder was loaded"
mv "$work/module.away" "$module"
rm "$work/run/libtovaffiliateZ2a.so" "$installed/bin/libtovaffiliateZ2a.so"

step "--module naming a file that is not a library"
printf 'not a library\n' >"$work/run/notes.so"
run_hidden "${hidden_env[@]}" "$tovhost" --module notes.so --script "$work/run/not_a_library.tov" \
  || fail "a file that is not a library was not refused"

step "installed data missing, read-only, unreadable"
data="$installed/share/tovaffiliate"
mv "$data" "$work/data.away"
run_hidden "${hidden_env[@]}" "$tovhost" --script "$work/run/no_data.tov" || fail "missing data (plain)"
run_hidden "${hidden_env[@]}" "$tovhost" --demo --script "$work/run/no_data_demo.tov" || fail "missing data (demo)"
mv "$work/data.away" "$data"
chmod -R a-w "$data"
rm -f "$work/run/saved.html"
run_hidden "${hidden_env[@]}" "$tovhost" --demo --script "$work/run/installed_demo.tov" \
  || fail "the demo with read-only data failed"
# Unreadable data proves nothing to root: run as nobody.
chmod 000 "$data"
chmod -R a+rwX "$work/home" "$work/run"
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  run_hidden setpriv --reuid=nobody --regid=nogroup --clear-groups "${hidden_env[@]}" \
    "$tovhost" --script "$work/run/no_data.tov" || fail "unreadable data (plain)"
fi
chmod -R u+rwX,go+rX "$data"

step "the Debian package"
(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work/package"/tovaffiliate_"$version"_*.deb)
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "the dependencies were not computed from the binaries"
dpkg-deb -f "$deb" Maintainer | grep -q "tovaffiliate developers" || fail "no maintainer"
# The package's files are exactly the installed ones, below /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$work/package.list"
(cd "$installed" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed.list"
diff "$work/installed.list" "$work/package.list" || fail "the package's files differ from the install rules'"
if command -v lintian >/dev/null; then
  step "lintian"
  lintian --fail-on error "$deb" || fail "lintian reports errors"
fi
echo "install test passed"

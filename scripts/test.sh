#!/usr/bin/env bash
# Installs what the project needs, builds it twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds. The worker-thread tests
# run a third time under ThreadSanitizer. The install test (label install: installs the
# build, runs the installed program, builds the Debian package) runs in the plain build
# only: what it checks is the install rules and the package, not memory or threads.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# build_and_test DIR LABEL [CMAKE ARGS...]: LABEL "" runs every test, "-install" every
# test but the install test's, anything else only the tests with that label.
build_and_test() {
  local dir=$1; shift
  local label=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  if [ -z "$label" ]; then
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  elif [ "${label#-}" != "$label" ]; then
    ctest --test-dir "$dir" -LE "${label#-}" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" -L "$label" --output-on-failure -j "$jobs"
  fi
}

build_and_test build ""
build_and_test build-asan -install -DTOV_SANITIZE=ON -DTOV_BUILD_BENCH=OFF
if grep -rqsE 'LABEL .*threads' tests; then
  build_and_test build-tsan threads -DTOV_TSAN=ON -DTOV_BUILD_BENCH=OFF
fi

#!/usr/bin/env bash
# Re-takes docs/tovhost-parts-page-browser.png: the page that tests/app/e2e/parts_page.tov
# saves (two parts and a popup product), as headless Chromium draws it against the
# service simulator, with the pointer over the popup product.
#   ctest --test-dir build -R e2e_parts_page && bash docs/page_picture.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
page=$build/tests/app/e2e-work/parts_page/parts.html
work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
"$build/sim/tovsim" --port "$port" >/dev/null 2>&1 &
sim=$!
trap 'kill "$sim"; rm -rf "$work"' EXIT
sleep 1
pointer='<script>window.addEventListener("load", function () { setTimeout(function () {
  var s = document.querySelector(".tov-lay-affeliate-popup"); var r = s.getBoundingClientRect();
  s.dispatchEvent(new MouseEvent("mouseover", {bubbles: true, clientX: r.left + 20, clientY: r.top + 8}));
}, 2000); });</script>'
sed -E -e "s#src=\"file://[^\"]*/aff/(AffiliatePart|AffiliateProductFunctions)\.js\"#src=\"file://$here/../data/aff/\1.js\"#g" \
       -e "s#http://127\.0\.0\.1:[0-9]+/#http://127.0.0.1:$port/#g" \
       -e "s#<head>#<head><script>var TovAffiliateServiceUrl = \"http://127.0.0.1:$port/services/json\";</script>#" \
       "$page" > "$work/page.html"
printf '%s\n' "$pointer" >> "$work/page.html"
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --no-proxy-server --user-data-dir="$work/profile" \
  --hide-scrollbars --window-size=1000,1300 --virtual-time-budget=10000 \
  --screenshot="$here/tovhost-parts-page-browser.png" "file://$work/page.html" 2>/dev/null

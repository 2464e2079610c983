#!/usr/bin/env bash
# Installs what the project needs, builds everything and starts the page host on its
# built-in demo (a local service simulator, a demo account and a sample page).
# On a machine without a display the demo runs under a virtual display for a moment and
# leaves a screenshot of its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/tovhost --demo "$@"
fi

shot="$PWD/build/tovhost-demo.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
script="$work/demo.tov"
cat >"$script" <<SCRIPT
wait 500
screenshot $shot
SCRIPT
echo "No display: running the demo under a virtual display (Xvfb)."
xvfb-run -a -s "-screen 0 1280x800x24" build/app/tovhost --demo --script "$script"
echo "Screenshot of the demo window: $shot"

#!/usr/bin/env bash
# Installs what the project needs, builds everything and starts the page host on its
# built-in demo (a local service simulator, a demo account and a sample page).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

if [ -x build/app/tovhost ]; then
  exec build/app/tovhost --demo "$@"
fi
echo "The page host (app/) is not built yet: everything else was built in build/."
echo "Run the tests with: bash scripts/test.sh"

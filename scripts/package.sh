#!/usr/bin/env bash
# Builds the Debian package from the install rules: build/tovaffiliate_<version>_<arch>.deb
# (install it with: sudo apt install ./build/tovaffiliate_*.deb). Runs lintian on it when
# lintian is there; its errors fail the script.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB >/dev/null)
deb=$(ls -t build/tovaffiliate_*.deb | head -1)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
echo "$deb"

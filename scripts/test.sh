#!/usr/bin/env bash
# Installs what the project needs, builds it twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds. The worker-thread tests
# run a third time under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build_and_test() {
  local dir=$1; shift
  local label=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  if [ -n "$label" ]; then
    ctest --test-dir "$dir" -L "$label" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

build_and_test build ""
build_and_test build-asan "" -DTOV_SANITIZE=ON -DTOV_BUILD_BENCH=OFF
if grep -rqsE 'LABEL .*threads' tests; then
  build_and_test build-tsan threads -DTOV_TSAN=ON -DTOV_BUILD_BENCH=OFF
fi

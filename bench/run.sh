#!/usr/bin/env bash
# Runs every benchmark of a build and prints each measured case as a ratio against the
# Baseline_ case with the same argument from the same run.
set -euo pipefail
build=${1:-build}
for exe in "$build"/bench/bench_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  out=$(mktemp)
  "$exe" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
         --benchmark_format=json --benchmark_out="$out" >/dev/null
  python3 - "$out" "$(basename "$exe")" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
med = {b["run_name"]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
print(f"== {sys.argv[2]}")
for name, t in sorted(med.items()):
    if name.startswith("Baseline_"):
        continue
    arg = name.split("/", 1)[1] if "/" in name else ""
    base = [v for k, v in med.items() if k.startswith("Baseline_") and (k.split("/", 1)[1] if "/" in k else "") == arg]
    if base:
        print(f"{name:40s} {t:12.1f}  baseline {base[0]:12.1f}  ratio {t / base[0]:.2f}")
PY
  rm -f "$out"
done

#!/usr/bin/env bash
# Runs every benchmark of a build and prints each measured case as a ratio against the
# Baseline_ case with the same argument from the same run. Cases registered with
# UseRealTime (their names end in /real_time: work that waits on a peer) or timed by
# hand (/manual_time) compare wall time; the others compare the CPU time of the measuring
# thread, which other work on a busy machine disturbs far less.
set -euo pipefail
build=${1:-build}
for exe in "$build"/bench/bench_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  out=$(mktemp)
  "$exe" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
         --benchmark_format=json --benchmark_out="$out" >/dev/null
  python3 - "$out" "$(basename "$exe")" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
medians = [b for b in data["benchmarks"] if b.get("aggregate_name") == "median"]
def timed_by_wall(name):
    return name.endswith("/real_time") or name.endswith("/manual_time")
def key(name):
    return name.rsplit("/", 1)[0] if timed_by_wall(name) else name
med = {key(b["run_name"]): b["real_time" if timed_by_wall(b["run_name"]) else "cpu_time"] for b in medians}
# Counters other than the timings (memory held, say) are printed after the ratio.
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
        "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "family_index", "per_family_instance_index",
        "bytes_per_second", "items_per_second", "error_occurred", "error_message"}
extra = {key(b["run_name"]): "".join(f"  {k} {v:.2f}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
         for b in medians}
print(f"== {sys.argv[2]}")
for name, t in sorted(med.items()):
    if name.startswith("Baseline_"):
        continue
    arg = name.split("/", 1)[1] if "/" in name else ""
    base = [v for k, v in med.items() if k.startswith("Baseline_") and (k.split("/", 1)[1] if "/" in k else "") == arg]
    if base:
        print(f"{name:40s} {t:12.1f}  baseline {base[0]:12.1f}  ratio {t / base[0]:.2f}{extra.get(name, '')}")
PY
  rm -f "$out"
done

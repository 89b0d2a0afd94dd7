#!/usr/bin/env bash
# Runs the platform benchmark of the Linux build and of the Windows build (under Wine) one after the other on this
# machine and prints each measurement of both with the ratio Windows / Linux (real time per iteration; with
# repetitions, their medians).
# Usage: bench/platforms/side_by_side.sh [LINUX_BUILD [WINDOWS_BUILD]] [-- BENCHMARK_ARGS...]
#   defaults: build/release and build/windows, 5 repetitions of 0.5 s each; the Windows tree needs KV_BUILD_BENCH (on
#   by default). Arguments after -- replace the defaults, e.g. -- --benchmark_min_time=2 --benchmark_repetitions=9
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
builds=()
while (($#)) && [[ "$1" != "--" ]]; do
  builds+=("$1")
  shift
done
[[ "${1:-}" == "--" ]] && shift
linux=$(realpath "${builds[0]:-$root/build/release}")
windows=$(realpath "${builds[1]:-$root/build/windows}")
args=("$@")
((${#args[@]})) || args=(--benchmark_min_time=0.5 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
linuxBench=$linux/bench/platforms/platform_bench
windowsBench=$windows/bench/platforms/platform_bench.exe
for f in "$linuxBench" "$windowsBench"; do
  [[ -x "$f" || -f "$f" ]] || { echo "side_by_side: no $f (build both trees first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run reports as CSV: name, iterations, real_time, cpu_time, time_unit, ...
"$linuxBench" --benchmark_format=csv "${args[@]}" >"$work/linux.csv" 2>/dev/null
"$root/scripts/wine-run.sh" --prefix "$windows/wine-prefix" "$windowsBench" --benchmark_format=csv "${args[@]}" >"$work/windows.csv" 2>/dev/null
awk -F, '
  function ns(value, unit) { return value * (unit == "ms" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e9 : 1) }
  function show(t) { return t >= 1e6 ? sprintf("%.3f ms", t / 1e6) : t >= 1e3 ? sprintf("%.3f us", t / 1e3) : sprintf("%.1f ns", t) }
  FNR == 1 { next }
  { gsub(/"/, "", $1) }
  $1 ~ /_(mean|stddev|cv)$/ { next }
  NR == FNR { linux[$1] = ns($3, $5); order[++n] = $1; next }
  { windows[$1] = ns($3, $5) }
  END {
    printf "%-32s %14s %14s %8s\n", "benchmark (real time)", "Linux", "Windows/Wine", "ratio"
    for (i = 1; i <= n; ++i) {
      name = order[i]
      if (!(name in windows)) continue
      printf "%-32s %14s %14s %7.2fx\n", name, show(linux[name]), show(windows[name]), windows[name] / linux[name]
    }
  }' "$work/linux.csv" "$work/windows.csv"

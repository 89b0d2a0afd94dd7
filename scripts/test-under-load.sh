#!/usr/bin/env bash
# Runs the tests of a built tree while every core they may use is kept busy, as on a machine a DAW shares with other
# work: one busy loop per core, the tests pinned to the same cores (taskset), several rounds.
# Usage: [KV_BUSY_PER_CORE=N] [KV_TEST_NICE=N] scripts/test-under-load.sh [CORES] [ROUNDS] [BUILD_DIR] [CTEST OPTIONS...]
#   CORES      how many cores (0 .. CORES-1) the tests and the busy loops share; default: all of them
#   ROUNDS     how many times the suite runs; default 3
#   BUILD_DIR  default build/release
#   KV_BUSY_PER_CORE  busy loops per core (default 1); more leave each test a smaller share of its core
#   KV_TEST_NICE      the tests' nice level (default 0); 19 leaves them what the busy loops do not take
# Example: scripts/test-under-load.sh 2 5 build/release -L integration
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-$(nproc)}
rounds=${2:-3}
build=${3:-build/release}
shift $(($# < 3 ? $# : 3))
cpus="0-$((cores - 1))"

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_busy EXIT
for ((i = 0; i < cores * ${KV_BUSY_PER_CORE:-1}; i++)); do
  taskset -c "$((i % cores))" bash -c 'while :; do :; done' &
  busy+=($!)
done

failed=0
for ((round = 1; round <= rounds; round++)); do
  log=$(mktemp)
  start=$(date +%s)
  if taskset -c "$cpus" nice -n "${KV_TEST_NICE:-0}" ctest --test-dir "$build" -j "$(nproc)" --output-on-failure "$@" >"$log" 2>&1; then
    result="passed"
  else
    result="FAILED"
    failed=$((failed + 1))
  fi
  echo "round $round of $rounds on $cores busy cores (${KV_BUSY_PER_CORE:-1} loops each, tests at nice ${KV_TEST_NICE:-0}): $result in $(($(date +%s) - start)) s ($(grep -E 'tests passed' "$log" || true))"
  if [[ $result == passed ]]; then
    rm -f "$log"
  else
    grep -E '^\s+[0-9]+ - ' "$log" || true
    echo "  output: $log"
  fi
done
echo "$failed of $rounds rounds failed"
((failed == 0))

#!/usr/bin/env bash
# The host tool and a saved state, as the README uses them: a state saved with the timer running passes the round
# trip (it comes back paused, which the tool reports as information), --load-state opens it in a new run, one state
# after another, and --try-load-state goes on past a refusal.
# Usage: host_tool_state.sh KV_PLUGIN_HOST PLUGIN
set -euo pipefail
host=$1 plugin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$host" --quiet-log --set "Hourly rate=77" --set "Timer running=1" --idle-ms 300 --save-state "$work/state" "$plugin" \
  >"$work/save.log" 2>&1 || { cat "$work/save.log"; fail "saving with the timer running did not end ok"; }
grep -E '^(State|  restored|Result)' "$work/save.log"
grep -q '^  restored   "Timer running": saved "Running", restored "Paused"' "$work/save.log" ||
  fail "the paused restore is not reported"

"$host" --quiet-log --load-state "$work/state" "$plugin" >"$work/load.log" 2>&1 ||
  { cat "$work/load.log"; fail "opening the saved state did not end ok"; }
grep -E '^(State|Result)|"Hourly rate"|"Timer running"' "$work/load.log"
grep -q '^State        loaded ' "$work/load.log" || fail "the state was not loaded"
grep -qE '"Hourly rate" +"77"' "$work/load.log" || fail "the loaded state's hourly rate is not 77"

# States opened one after the other, as a host restores one project over another; a state of a newer version is
# refused, the run goes on, and the plug-in gives it back as it came.
{ printf '\002\000\000\000'; tail -c +5 "$work/state"; } >"$work/newer"
"$host" --quiet-log --load-state "$work/state" --try-load-state "$work/newer" --save-state "$work/newer.saved" \
  "$plugin" >"$work/newer.log" 2>&1 || { cat "$work/newer.log"; fail "a refused newer state ended the run"; }
grep -E '^(State|Result)' "$work/newer.log"
grep -q '^State        loading .* refused' "$work/newer.log" || fail "the refusal is not reported"
cmp -s "$work/newer" "$work/newer.saved" || fail "the newer state was not saved back as it came"

head -c 7 "$work/state" >"$work/cut"
if "$host" --quiet-log --load-state "$work/cut" "$plugin" >"$work/cut.log" 2>&1; then
  cat "$work/cut.log"
  fail "a state cut short was opened"
fi
grep -q '^State        loading .* FAILED' "$work/cut.log" || fail "the refusal is not reported"
echo "ok"

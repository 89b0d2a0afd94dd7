#!/usr/bin/env bash
# kv_plugin_host.exe runs a Windows deliverable under Wine the whole way the Linux tool runs a Linux one: every layout
# in 32 and 64 bits with audio passing bit for bit, the idle tick while audio flows, and the state's round trip through
# streams that move one byte per call. The CLAP plug-in ticks on the host's timer; a Windows host offers VST3 no run
# loop, so the VST3 plug-in registers no timer with the host (it ticks on a window timer of its own, which the tool's
# message loop serves).
# Usage: host_tool_run_wine.sh HOST_WRAPPER PLUGIN   (HOST_WRAPPER runs kv_plugin_host.exe under Wine)
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 HOST_WRAPPER PLUGIN" >&2; exit 2; }
host=$1 plugin=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() {
  cat "$log" >&2
  echo "FAIL: $*" >&2
  exit 1
}
# Windows programs end their lines with CR LF.
"$host" --quiet-log --all-layouts --precision 64 --idle-ms 600 --one-byte-streams "$plugin" 2>&1 | tr -d '\r' >"$log" ||
  fail "the tool did not end ok"
for layout in 1-1 1-2 2-2; do
  for size in 32 64; do
    grep -q "^Processing   $layout, $size-bit: 100 blocks of 512 at 48000 Hz, .* max |out - in| 0$" "$log" ||
      fail "no bit-exact $layout processing in $size bits"
  done
done
if [[ "$plugin" == *.clap ]]; then
  grep -qE '^  timer calls [1-9][0-9]*, timers registered 1,' "$log" || fail "the host's timer did not tick while audio flowed"
else
  grep -q '^  timer calls 0, timers registered 0,' "$log" || fail "the VST3 plug-in asked a Windows host for timers"
fi
grep -q '^State        saved (1 byte per call) ' "$log" || fail "the state was not saved one byte per call"
grep -q 'and saved again (the same bytes); restored and saved once more: the same bytes$' "$log" ||
  fail "the state's round trip changed it"
grep -E '^(Module|Loaded in|Processing|  timer|State)' "$log"
echo "ok"

#!/usr/bin/env bash
# The main job: build, install the plug-ins to ~/.vst3 and ~/.clap, and load each installed one in the bundled host
# tool the way a DAW does: its class information and parameters, audio in every layout, "Timer running" switched on
# while the host's timer ticks, then off; the state saved, restored into a fresh instance, and what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/release -j "$(nproc)"
cmake --install build/release
host=build/release/tools/plugin_host/kv_plugin_host
report=build/release/tools/state_report/kv_state_report
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
for plugin in "$HOME/.clap/KorvelinFree.clap" "$HOME/.vst3/KorvelinFree.vst3"; do
  echo
  echo "=== $plugin"
  "$host" --all-layouts --set "Timer running=1" --idle-ms 3000 --watch "Timer running" \
    --then-set "Timer running=0" --save-state "$state/saved" "$plugin"
  "$report" "$state/saved"
done

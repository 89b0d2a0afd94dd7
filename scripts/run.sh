#!/usr/bin/env bash
# The main job: build, install the plug-ins to ~/.vst3 and ~/.clap, and load them in the bundled host tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"
cmake --install build/release
host=build/release/tools/plugin_host/kv_plugin_host
if [[ -x "$host" ]]; then
  for plugin in "$HOME/.clap/KorvelinFree.clap" "$HOME/.vst3/KorvelinFree.vst3"; do
    [[ -e "$plugin" ]] && "$host" demo "$plugin"
  done
fi

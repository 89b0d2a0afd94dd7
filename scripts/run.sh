#!/usr/bin/env bash
# The main job: build, install the plug-ins to ~/.vst3 and ~/.clap, and load each installed one in the bundled host
# tool the way a DAW does: its class information and parameters, audio in every layout, "Timer running" switched on
# while the host's timer ticks, then off; the state saved, restored into a fresh instance, and what it holds.
# Then the same for the Windows files, built into build/windows/dist/ and loaded in the Windows host tool under Wine.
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

# --- Windows: the same plug-ins built for 64-bit Windows into build/windows/dist/ (ready to copy to a Windows
# machine's plug-in folders, see the README), each loaded the same way in the Windows host tool under Wine.
bash scripts/windows-deps.sh --jobs "$(nproc)"
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/windows -j "$(nproc)" --target korvelin_clap korvelin_vst3 kv_plugin_host
prefix="$PWD/build/windows/wine-prefix"
fixture=tests/wine/wine_fixture.sh
"$fixture" start "$prefix" >/dev/null
trap '"$fixture" stop "$prefix"; rm -rf "$state"' EXIT
winHost=build/windows/tools/plugin_host/kv_plugin_host.exe
# Wine's drive Z: is the root of this machine's file system.
windows_path() { local p; p="$(realpath "$1")"; echo "Z:${p//\//\\}"; }
for plugin in build/windows/dist/KorvelinFree.clap build/windows/dist/KorvelinFree.vst3; do
  echo
  echo "=== $plugin (Windows, under Wine)"
  scripts/wine-run.sh --prefix "$prefix" "$winHost" --all-layouts --set "Timer running=1" --idle-ms 3000 \
    --watch "Timer running" --then-set "Timer running=0" --save-state "$(windows_path "$state")\\saved-windows" \
    "$(windows_path "$plugin")"
  # The state a Windows host saves is the same format: the Linux reader shows it.
  "$report" "$state/saved-windows"
done

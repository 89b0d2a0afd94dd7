#!/usr/bin/env bash
# An Ardour 7 headless session with the plug-in: create it with the plug-in on an audio track, roll audio through
# it, save; then, in a new process, load it and check that the plug-in and its state came back.
#
# Usage: ardour_session.sh BUNDLE.vst3 PLUGIN_NAME [options]
#   --set INDEX=VALUE          set Ardour's parameter INDEX before saving
#   --expect-param-names N|N   Ardour must list parameters of these names
#   --expect-unchanged         the plug-in must pass the audio through unchanged
#   --chunk-expect HEX         the saved component state must contain these bytes
#   --chunk-edit FROM=TO       replace bytes FROM by TO (hex) in the saved component state before reloading;
#                              the state saved again after reloading must contain TO
#   --expect-param INDEX=VALUE the parameter must read VALUE after reloading
#   --chunk-replace HEX        replace the whole saved component state by these bytes before reloading
#   --reload-expect HEX[,HEX]  the state saved again after reloading must contain each of these byte strings
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[[ $# -ge 2 ]] || fail "usage: $0 BUNDLE.vst3 PLUGIN_NAME [options]"
[[ -x "$ARDOUR_LUA" ]] || fail "no ardour7-lua at $ARDOUR_LUA"
bundle=$1
export KV_PLUGIN_NAME=$2
shift 2
create_env=()
reload_env=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --set) create_env+=("KV_SET_PARAM=$2"); shift 2 ;;
    --expect-param-names) create_env+=("KV_EXPECT_PARAM_NAMES=$2"); shift 2 ;;
    --expect-unchanged) create_env+=("KV_EXPECT_UNCHANGED=1"); shift ;;
    --chunk-expect) create_env+=("KV_CHUNK_EXPECT_HEX=$2"); shift 2 ;;
    --chunk-edit)
      create_env+=("KV_CHUNK_EDIT_FROM_HEX=${2%%=*}" "KV_CHUNK_EDIT_TO_HEX=${2#*=}")
      reload_env+=("KV_CHUNK_EXPECT_HEX=${2#*=}")
      shift 2 ;;
    --expect-param) reload_env+=("KV_EXPECT_PARAM=$2"); shift 2 ;;
    --chunk-replace) create_env+=("KV_CHUNK_REPLACE_HEX=$2"); shift 2 ;;
    --reload-expect) reload_env+=("KV_CHUNK_EXPECT_HEX=$2"); shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done

make_work_dir
copy_vst3_bundle "$bundle"
scan_vst3
# The dummy backend is hidden unless the configuration shows it.
mkdir -p "$XDG_CONFIG_HOME/ardour7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
XML
export VST3_PATH="$WORK/vst3" KV_HOSTS_LUA="$here/lua" KV_SESSION_DIR="$WORK/session" KV_SESSION_NAME=kvcheck

run_lua() {
  local script=$1 log=$2
  shift 2
  local rc=0
  env "$@" timeout "$HOST_TIMEOUT" "$ARDOUR_LUA" "$here/lua/$script" >"$log" 2>&1 || rc=$?
  grep -E '^(plug-in|audio|parameter|saved|session file|reloaded|create|reload|FAIL)' "$log" || true
  if ((rc != 0)) || ! grep -qE '^(create|reload) +ok' "$log"; then
    echo "--- $script output (exit $rc) ---" >&2
    tail -40 "$log" >&2
    fail "$script did not finish"
  fi
}

echo "first process: create, roll, save"
run_lua ardour_session_create.lua "$WORK/create.log" "${create_env[@]}"
echo "second process: load, check, roll, save again"
run_lua ardour_session_reload.lua "$WORK/reload.log" "${reload_env[@]}"
echo "result       ok"

#!/usr/bin/env bash
# Ardour 7's own window under Xvfb with openbox and the Dummy backend: the plug-in's editor, opened from the mixer
# strip, takes the project name and the person's name typed with real key events (xdotool), hands the keyboard back
# to Ardour, and in the compact view fills the plug-in window Ardour gives it (wider than the compact view) with the
# panel's background; the names come back from the session Ardour saved.
#
# Usage: ardour_gui.sh BUNDLE.vst3 WINDOW_PIXELS_TOOL
# The mixer strip's plug-in is found where Ardour 7.3 draws it in a 1400 x 900 screen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[[ $# -eq 2 ]] || fail "usage: $0 BUNDLE.vst3 WINDOW_PIXELS_TOOL"
bundle=$1
pixels=$2
ARDOUR_GUI=${ARDOUR_GUI:-/usr/bin/ardour}
plugin="QV Korvelin Free"
text="Night Drive"
session_name="Session Alpha"
for tool in "$ARDOUR_GUI" "$ARDOUR_LUA" xdotool openbox Xvfb xprop xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --hosts)"
done

make_work_dir
copy_vst3_bundle "$bundle"
scan_vst3

# Ardour's configuration: no first-run wizard, the Dummy backend shown and started as the session was made.
mkdir -p "$XDG_CONFIG_HOME/ardour7"
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Sine Wave" input-device="" output-device=""
               sample-rate="48000" buffer-size="512" n-periods="0" input-latency="0" output-latency="0" lm-input=""
               lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML
export VST3_PATH="$WORK/vst3" KV_HOSTS_LUA="$here/lua" KV_PLUGIN_NAME="$plugin"
session_file="$WORK/session/$session_name.ardour"
# Runs Ardour Lua script $3 (environment assignments after it) into log $1 until its output has line $2, at most 3
# times: on a busy machine ardour7-lua itself now and then dies before the script is done. Each attempt starts from
# no session folder when $KV_FRESH_SESSION is set.
run_lua() {
  local log=$1 ok=$2 script=$3 attempt
  for attempt in 1 2 3; do
    [[ -n "${KV_FRESH_SESSION:-}" ]] && rm -rf "$KV_FRESH_SESSION"
    env "${@:4}" timeout "$HOST_TIMEOUT" "$ARDOUR_LUA" "$script" >"$log" 2>&1 || true
    grep -q "^$ok" "$log" && return 0
    grep -q "^FAIL" "$log" && return 1
  done
  return 1
}
KV_FRESH_SESSION="$WORK/session" run_lua "$WORK/create.log" "create ok" "$here/lua/ardour_gui_session.lua" \
  KV_SESSION_DIR="$WORK/session" KV_SESSION_NAME="$session_name" ||
  { tail -20 "$WORK/create.log" >&2; fail "the session was not made"; }

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap 'cleanup; [[ "${KV_KEEP_WORK:-0}" == 1 ]] || rm -rf "$WORK"' EXIT

# A display and a window manager of this check's own.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
wait_for 30 test -s "$WORK/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$WORK/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids=($! "${pids[@]}")
wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

"$ARDOUR_GUI" -n -a "$session_file" >"$WORK/ardour.log" 2>&1 &
ardour_pid=$!
pids=("$ardour_pid" "${pids[@]}")
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
main_window() { find_window "$session_name - Ardour\$"; }
main=""
has_main_window() { main=$(main_window) && [[ -n "$main" ]]; }
wait_for 120 has_main_window || { tail -20 "$WORK/ardour.log" >&2; fail "Ardour's window did not open"; }
echo "Ardour       window $main"

# The mixer (its button in the toolbar), and the plug-in's window from a double click on it in the track's strip.
plugin_window() { find_window "^Audio 1: $plugin .*\\[VST3\\]\$"; }
window=""
has_plugin_window() { window=$(plugin_window) && [[ -n "$window" ]]; }
for attempt in 1 2 3; do
  xdotool mousemove --window "$main" 1326 72 click 1
  xdotool mousemove --window "$main" 336 215 click --repeat 2 --delay 80 1
  wait_for 10 has_plugin_window && break
done
[[ -n "$window" ]] || fail "the plug-in's window did not open from the mixer strip"
# The editor's own window: the innermost child of the plug-in window's size.
editor_window() { xwininfo -id "$window" -tree 2>/dev/null | awk '/ 840x468\+0\+0 /{id=$1} END{print id}'; }
editor=""
has_editor_window() { editor=$(editor_window) && [[ -n "$editor" ]]; }
wait_for 30 has_editor_window || fail "the plug-in's window shows no editor"
editor=$((editor))
echo "editor       window $editor inside $window"

focus() { xdotool getwindowfocus -f 2>/dev/null || echo 0; }
editor_has_keyboard() { [[ "$(focus)" == "$editor" ]]; }
ardour_has_keyboard() { [[ "$(focus)" != "$editor" && "$(focus)" != 0 ]]; }
click() { xdotool mousemove --window "$editor" "$1" "$2" click 1; }
# Clicks a field, types into its entry with the keyboard and confirms with Enter.
type_into() {
  local what=$1 x=$2 y=$3
  click "$x" "$y"
  wait_for 10 editor_has_keyboard || fail "the $what entry did not take the keyboard"
  xdotool type --delay 20 "$text"
  xdotool key Return
  wait_for 10 ardour_has_keyboard || fail "the keyboard did not go back to Ardour after the $what entry"
  echo "typed        $what"
}
type_into "project name" 650 135
click 700 335  # SETTINGS
click 300 99   # the TEAM tab
type_into "person" 300 165
click 738 99   # CLOSE

# The compact view: Ardour's plug-in window is wider than the 330 x 96 panel.
click 778 55
width() { xwininfo -id "$editor" | awk '/Width:/{print $2}'; }
compact() { [[ "$(width)" != 840 ]]; }
wait_for 10 compact || fail "the editor did not switch to the compact view"
w=$(width)
echo "compact      window ${w} pixels wide"
if ((w > 331)); then
  beyond_is_background() { [[ "$("$pixels" "$editor" 331 0 $((w - 331)) 96)" == "111317" ]]; }
  wait_for 10 beyond_is_background ||
    fail "right of the panel: $("$pixels" "$editor" 331 0 $((w - 331)) 96 | tr '\n' ' ') (expected the panel's 111317)"
  echo "compact      the $((w - 330)) pixels right of the panel show the panel's background"
fi
click 305 25  # back to the full view

# Ardour saves the session; the names typed are in the plug-in's state.
before=$(stat -c %.9Y "$session_file")
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+s
saved() { [[ "$(stat -c %.9Y "$session_file")" != "$before" ]]; }
wait_for 30 saved || fail "Ardour did not save the session"
run_lua "$WORK/check.log" "check ok" "$here/lua/ardour_gui_check.lua" KV_SESSION_FILE="$session_file" \
  KV_EXPECT_TEXT="$text" || true
grep -E '^(project name|person|FAIL)' "$WORK/check.log" || true
grep -q "^check ok" "$WORK/check.log" || { tail -20 "$WORK/check.log" >&2; fail "the typed names are not in the saved state"; }
echo "result       ok"

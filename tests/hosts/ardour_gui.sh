#!/usr/bin/env bash
# Ardour 7's own window under Xvfb with openbox and the Dummy backend, three times:
# - the session "Night Drive" with the plug-in's editor never opened: the project is named after Ardour's window,
#   and the state Ardour saves holds the name;
# - "Night Drive" again (as it was made) with the editor opened from the mixer strip: the name is there as the editor
#   opens, and a name typed and then cleared gives way to Ardour's again;
# - "Session Alpha": the editor takes the project name and the person's name typed with real key events (xdotool),
#   hands the keyboard back to Ardour, and in the compact view fills the plug-in window Ardour gives it (wider than
#   the compact view) with the panel's background; the names come back from the session Ardour saved.
# The project name is never typed in "Night Drive". Each run saves from Ardour's window (Ctrl+S).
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
night="Night Drive"
alpha="Session Alpha"
for tool in "$ARDOUR_GUI" "$ARDOUR_LUA" xdotool openbox Xvfb xprop xwininfo base64; do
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
sessions="$WORK/sessions"
session_file_of() { echo "$sessions/$1/$1.ardour"; }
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
# One session per ardour7-lua process: a second create_session in the same process does not come back.
for name in "$night" "$alpha"; do
  KV_FRESH_SESSION="$sessions/$name" run_lua "$WORK/create.log" "create ok" "$here/lua/ardour_gui_session.lua" \
    KV_SESSION_DIR="$sessions/$name" KV_SESSION_NAME="$name" ||
    { tail -20 "$WORK/create.log" >&2; fail "the session $name was not made"; }
done
# "Night Drive" as it was made, for the second run: the first run's save must not serve it.
cp "$(session_file_of "$night")" "$WORK/night-drive-as-made.ardour"

ardour_pid=""
trap 'stop_ardour; stop_started; [[ "${KV_KEEP_WORK:-0}" == 1 ]] || rm -rf "$WORK"' EXIT
start_display

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
millis() { date +%s%3N; }

# Opens Ardour on session $1; sets $main (its window) and $session_file.
main=""
session_file=""
start_ardour() {
  local name=$1
  session_file=$(session_file_of "$name")
  "$ARDOUR_GUI" -n -a "$session_file" >"$WORK/ardour-${name// /-}.log" 2>&1 &
  ardour_pid=$!
  main=""
  has_main_window() { main=$(find_window "$name - Ardour\$") && [[ -n "$main" ]]; }
  wait_for 120 has_main_window || { tail -20 "$WORK/ardour-${name// /-}.log" >&2; fail "Ardour's window did not open"; }
  echo "Ardour       window $main: $name"
}
stop_ardour() {
  [[ -n "$ardour_pid" ]] || return 0
  kill "$ardour_pid" 2>/dev/null || true
  wait "$ardour_pid" 2>/dev/null || true
  ardour_pid=""
}

# The mixer (its button in the toolbar), and the plug-in's window from a double click on it in the track's strip;
# sets $window and $editor (the editor's own window: the innermost child of the plug-in window's size).
window=""
editor=""
open_editor() {
  plugin_window() { find_window "^Audio 1: $plugin .*\\[VST3\\]\$"; }
  has_plugin_window() { window=$(plugin_window) && [[ -n "$window" ]]; }
  window=""
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove --window "$main" 1326 72 click 1
    xdotool mousemove --window "$main" 336 215 click --repeat 2 --delay 80 1
    wait_for 10 has_plugin_window && break
  done
  [[ -n "$window" ]] || fail "the plug-in's window did not open from the mixer strip"
  editor_window() { xwininfo -id "$window" -tree 2>/dev/null | awk '/ 840x468\+0\+0 /{id=$1} END{print id}'; }
  has_editor_window() { editor=$(editor_window) && [[ -n "$editor" ]]; }
  wait_for 30 has_editor_window || fail "the plug-in's window shows no editor"
  editor=$((editor))
  echo "editor       window $editor inside $window"
}

# Ardour saves the session from its window (Ctrl+S).
save() {
  local before
  before=$(stat -c %.9Y "$session_file")
  xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+s
  saved() { [[ "$(stat -c %.9Y "$session_file")" != "$before" ]]; }
  wait_for 30 saved || fail "Ardour did not save the session"
}
# Whether the plug-in's state in the saved session holds the text $1 (its bytes, in the base64 of Ardour's chunk).
state_holds() { grep -o '<chunk>[^<]*</chunk>' "$session_file" | sed 's/<[^>]*>//g' | base64 -d 2>/dev/null | grep -aqF "$1"; }
# Saves until the saved state holds $1, for at most $2 seconds; prints the time since $3 (milliseconds).
save_until_state_holds() {
  local name=$1 seconds=$2 since=$3
  saved_with_name() { save && state_holds "$name"; }
  wait_for "$seconds" saved_with_name || fail "no state saved within $seconds s holds \"$name\""
  echo "saved        \"$name\" in the state $(($(millis) - since)) ms after $4"
}
# Whether the name $1 is known 2 s after the editor opened (at millisecond $2): the state of a save asked for once
# those 2 s have passed must hold it. Asked for then, not timed to its end: how long Ardour takes to write the session
# on a busy machine is not the plug-in's.
saved_two_seconds_after_opening() {
  local name=$1 since=$2 wait_ms asked
  wait_ms=$((since + 2000 - $(millis)))
  ((wait_ms <= 0)) || sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  asked=$(millis)
  save
  state_holds "$name" || fail "the state saved 2 s after the editor opened does not hold \"$name\""
  echo "saved        \"$name\" in the state asked for $((asked - since)) ms after the editor opened"
}
# The plug-in's state as Lua reads it from the saved session: the project's name, and how it came (typed 1 or 0),
# and the person's name when given.
check_state() {
  local project=$1 typed=$2 person=${3:-}
  run_lua "$WORK/check.log" "check ok" "$here/lua/ardour_gui_check.lua" KV_SESSION_FILE="$session_file" \
    KV_EXPECT_PROJECT="$project" KV_EXPECT_TYPED="$typed" KV_EXPECT_PERSON="$person" || true
  grep -E '^(project name|person|FAIL)' "$WORK/check.log" || true
  grep -q "^check ok" "$WORK/check.log" || { tail -20 "$WORK/check.log" >&2; fail "the saved state is not as expected"; }
}

focus() { xdotool getwindowfocus -f 2>/dev/null || echo 0; }
editor_has_keyboard() { [[ "$(focus)" == "$editor" ]]; }
ardour_has_keyboard() { [[ "$(focus)" != "$editor" && "$(focus)" != 0 ]]; }
click() { xdotool mousemove --window "$editor" "$1" "$2" click 1; }
# Clicks a field, types $4 into its entry with the keyboard (nothing: clears it) and confirms with Enter.
type_into() {
  local what=$1 x=$2 y=$3 typed=$4
  click "$x" "$y"
  wait_for 10 editor_has_keyboard || fail "the $what entry did not take the keyboard"
  if [[ -n "$typed" ]]; then
    xdotool type --delay 20 "$typed"
  else
    xdotool key BackSpace  # the entry opens with its text selected
  fi
  xdotool key Return
  wait_for 10 ardour_has_keyboard || fail "the keyboard did not go back to Ardour after the $what entry"
  echo "typed        $what \"$typed\""
}

# 1. "Night Drive", the editor never opened: the wrapper ticks on its own thread (Ardour offers no run loop without
#    an editor), and the project is named after Ardour's window all the same.
start_ardour "$night"
save_until_state_holds "$night" 60 "$(millis)" "Ardour's window showed"
check_state "$night" 0
stop_ardour

# 2. "Night Drive" as it was made, the editor opened: the name is there as it opens; typed, then cleared, it gives
#    way to Ardour's window again.
cp "$WORK/night-drive-as-made.ardour" "$(session_file_of "$night")"
start_ardour "$night"
open_editor
saved_two_seconds_after_opening "$night" "$(millis)"
check_state "$night" 0
type_into "project name" 650 135 "Typed Over"
save_until_state_holds "Typed Over" 30 "$(millis)" "the name was typed"
type_into "project name" 650 135 ""
save_until_state_holds "$night" 30 "$(millis)" "the name was cleared"
check_state "$night" 0
stop_ardour

# 3. "Session Alpha": names typed, the keyboard handed back, the compact view in Ardour's wider window.
start_ardour "$alpha"
open_editor
type_into "project name" 650 135 "$text"
click 700 335  # SETTINGS
click 300 99   # the TEAM tab
type_into "person" 300 165 "$text"
click 738 99   # CLOSE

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

save
check_state "$text" 1 "$text"
stop_ardour
echo "result       ok"

#!/usr/bin/env bash
# qtractor 0.9.31's own window under Xvfb with openbox and a JACK server of the dummy driver: a session "Night Drive"
# with the CLAP plug-in on an audio track. qtractor opens it (and, when asked, the plug-in's editor); a parameter is
# set in the plug-in's Properties while the transport rolls (qtractor hands a CLAP plug-in its parameter changes only
# while it processes, and processes only while rolling), with the keyboard on the parameter's slider (Home, then
# Right steps of a hundredth of the range); the session is saved from its window (File, Save As) until the value
# comes back from what it saved: in its parameter entries, and, when asked, in the plug-in's own saved state.
#
# The session file also holds a parameter entry of its own (--entry): qtractor 0.9.31 shows such a value in its
# Properties but does not hand it to a CLAP plug-in (ZaM's the same); the value saved for it is printed, not checked.
#
# Usage: qtractor_gui.sh FILE.clap LABEL [options]
#   LABEL                        the plug-in's label as qtractor writes it in a session
#   --entry INDEX NAME VALUE     a parameter entry in the session file
#   --set ROW_Y STEPS            the slider STEPS steps above its lowest value, in the Properties window's row at
#                                ROW_Y (pixels below the window's top)
#   --expect-saved INDEX NAME VALUE   the saved session's parameter entry that must come back
#   --expect-params N|N|...      qtractor must list (and save) exactly these parameters, in the order of their index
#   --open-editor                open the plug-in's editor from the track's plug-in list first
#   --no-message TEXT            qtractor's messages must not hold TEXT
#   --state-tools EXTRACT REPORT --state-expect TEXT
#                                the plug-in's saved state (EXTRACT: kv_qtractor_state) read by REPORT
#                                (kv_state_report) must print TEXT
#   --alsa-seq-stand-in LIB      preloaded into qtractor when this machine has no ALSA sequencer (/dev/snd/seq)
# The places clicked are those of qtractor's windows as they first open in a 1400 x 900 screen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[[ $# -ge 2 ]] || fail "usage: $0 FILE.clap LABEL [options]"
clap=$(realpath "$1")
label=$2
shift 2
entry=() set_row="" set_steps="" expect_saved=() expect_params="" open_editor=0 no_message="" extract="" report=""
state_expect="" stand_in=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --entry) entry=("$2" "$3" "$4"); shift 4 ;;
    --set) set_row=$2; set_steps=$3; shift 3 ;;
    --expect-saved) expect_saved=("$2" "$3" "$4"); shift 4 ;;
    --expect-params) expect_params=$2; shift 2 ;;
    --open-editor) open_editor=1; shift ;;
    --no-message) no_message=$2; shift 2 ;;
    --state-tools) extract=$2; report=$3; shift 3 ;;
    --state-expect) state_expect=$2; shift 2 ;;
    --alsa-seq-stand-in) stand_in=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done
[[ -n "$set_row" && ${#expect_saved[@]} -eq 3 ]] || fail "--set and --expect-saved are needed"
QTRACTOR=${QTRACTOR:-/usr/bin/qtractor}
for tool in "$QTRACTOR" jackd jack_wait xdotool openbox Xvfb xprop xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --hosts)"
done
[[ -f "$clap" ]] || fail "no CLAP file at $clap"

make_work_dir
session="$WORK/session"
mkdir -p "$session" "$XDG_CONFIG_HOME/rncbc.org"
# qtractor's settings: no auto-save beside the session, its messages written to a file.
cat >"$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf" <<CONF
[AutoSave]
Enabled=false
[Options]
Logging\\MessagesLog=true
Logging\\MessagesLogPath=$WORK/messages.log
Display\\StdoutCapture=true
[Program]
Version=0.9.31
CONF
entries=""
if [[ ${#entry[@]} -eq 3 ]]; then
  entries="<param index=\"${entry[0]}\" name=\"${entry[1]}\">${entry[2]}</param>"
fi
cat >"$session/Night_Drive.qtr" <<XML
<!DOCTYPE qtractorSession>
<session name="Night Drive" version="Qtractor 0.9.31">
 <properties>
  <directory>$session</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <tracks>
  <track type="audio" name="Track 1">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <plugins>
    <plugin type="CLAP">
     <filename>$clap</filename>
     <index>0</index>
     <label>$label</label>
     <preset></preset>
     <direct-access-param>-1</direct-access-param>
     <activated>1</activated>
     <configs/>
     <params>$entries</params>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
XML

trap 'stop_started; [[ "${KV_KEEP_WORK:-0}" == 1 ]] || rm -rf "$WORK"' EXIT
start_display
# A JACK server of this check's own, without audio hardware.
export JACK_DEFAULT_SERVER="kv-check-$$" JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$WORK/jackd.log" 2>&1 &
pids=($! "${pids[@]}")
jack_wait -w -t 30 >/dev/null 2>&1 || { tail -5 "$WORK/jackd.log" >&2; fail "the JACK server did not start"; }

preload=""
if [[ ! -e /dev/snd/seq ]]; then
  [[ -f "$stand_in" ]] || fail "this machine has no ALSA sequencer, and no stand-in was given"
  preload=$(realpath "$stand_in")
  echo "ALSA         no sequencer here: qtractor runs with the stand-in $(basename "$stand_in")"
fi
(cd "$WORK" && LD_PRELOAD=$preload exec "$QTRACTOR" "$session/Night_Drive.qtr") >"$WORK/qtractor.log" 2>&1 &
pids=($! "${pids[@]}")
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
main=""
engine_failed() { grep -q "engine could not be started" "$WORK/messages.log" 2>/dev/null; }
opened() {
  main=$(find_window "Night_Drive.qtr")
  engine_failed || { [[ -n "$main" ]] && grep -q 'Open session:' "$WORK/messages.log" 2>/dev/null; }
}
wait_for 120 opened || { tail -20 "$WORK/qtractor.log" >&2; fail "qtractor did not open the session"; }
engine_failed && fail "qtractor's audio engine did not start"
echo "qtractor     window $main: $(xdotool getwindowname "$main")"
# A place in a window, in pixels from its top left corner, on the screen.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
read -r main_x main_y < <(origin "$main")
# The plug-in's entry in the track's plug-in list.
entry_x=$((main_x + 184)) entry_y=$((main_y + 179))
titled() { xdotool search --onlyvisible --name "^$1" 2>/dev/null || true; }

if ((open_editor)); then
  editor=""
  has_editor() { editor=$(titled "$editor_title" | head -1) && [[ -n "$editor" ]]; }
  editor_title=$(sed 's/_/ /g' <<<"$label")" - Track 1"
  for attempt in 1 2 3; do
    xdotool mousemove "$entry_x" "$entry_y" click --repeat 2 --delay 80 1
    wait_for 10 has_editor && break
  done
  [[ -n "$editor" ]] || fail "the plug-in's editor did not open from the track's plug-in list"
  echo "editor       window $editor: $(xdotool getwindowname "$editor") $(xwininfo -id "$editor" | awk '/Width/{w=$2} /Height/{h=$2} END{print w "x" h}')"
  # Closed through the window manager, as a user closes it.
  xdotool windowactivate --sync "$editor" key --clearmodifiers alt+F4
  editor_closed() { [[ -z "$(titled "$editor_title")" ]]; }
  wait_for 20 editor_closed || fail "the plug-in's editor did not close"
fi

# The plug-in's Properties, from the entry's context menu (a window of qtractor's titled "Qtractor" in
# _NET_WM_NAME only, which xdotool's name search does not read).
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --classname qtractor 2>/dev/null); do
    [[ "$(xdotool getwindowname "$w")" == Qtractor ]] && return 0
  done
  return 1
}
props=""
props_title=$(sed 's/_/ /g' <<<"$label")" - Track 1"
has_props() { props=$(titled "$props_title" | head -1) && [[ -n "$props" ]]; }
for attempt in 1 2 3; do
  xdotool mousemove "$entry_x" "$entry_y" click 3
  wait_for 5 menu_shown || continue
  xdotool mousemove $((entry_x + 63)) $((entry_y + 262)) click 1
  wait_for 10 has_props && break
  xdotool key Escape
done
[[ -n "$props" ]] || fail "the plug-in's Properties did not open"
echo "properties   window $props"

# Rolling: the slider's value reaches the plug-in.
xdotool windowactivate --sync "$main" key space
read -r props_x props_y < <(origin "$props")
xdotool windowactivate --sync "$props"
xdotool mousemove $((props_x + 90)) $((props_y + set_row)) click 1
xdotool key Home
for ((i = 0; i < set_steps; i++)); do xdotool key Right; done
echo "set          row $set_row: Home, then $set_steps steps"

# File, Save As: qtractor offers the next free name beside the session.
saved=""
save_as() {
  local before attempt
  before=$(ls "$session" | wc -l)
  dialog=""
  has_dialog() { dialog=$(find_window "^Save Session") && [[ -n "$dialog" ]]; }
  # The File menu by its key, then its Save As item; a key that comes before the menu is shown is tried again.
  for attempt in 1 2 3 4 5; do
    xdotool windowactivate --sync "$main" key --clearmodifiers alt+f
    xdotool key a
    wait_for 5 has_dialog && break
    xdotool key Escape
  done
  [[ -n "$dialog" ]] || fail "qtractor's Save As dialog did not open"
  xdotool windowactivate --sync "$dialog" key Return
  more_files() { (($(ls "$session" | wc -l) > before)); }
  wait_for 30 more_files || fail "qtractor did not save the session"
  saved=$(ls -t "$session"/*.qtr | head -1)
  # Written whole: qtractor reports the save once the file is closed.
  wait_for 30 grep -qF "Save session: \"$saved\"" "$WORK/messages.log" || fail "qtractor did not finish saving $saved"
}
# An entry, whatever the order qtractor writes its attributes in.
saved_entry() { grep -o "<param [^>]*>[^<]*</param>" "$saved" | grep "index=\"$1\"" | sed 's/.*>\(.*\)<\/param>/\1/'; }
value_saved() { save_as && [[ "$(saved_entry "${expect_saved[0]}")" == "${expect_saved[2]}" ]]; }
wait_for 60 value_saved || fail "no session saved within 60 s holds ${expect_saved[1]} ${expect_saved[2]} (last: $(saved_entry "${expect_saved[0]}"))"
xdotool windowactivate --sync "$main" key space
echo "saved        $saved: ${expect_saved[1]} = ${expect_saved[2]}"
if [[ ${#entry[@]} -eq 3 ]]; then
  echo "entry        ${entry[1]} ${entry[2]} in the session opened, $(saved_entry "${entry[0]}") in the session saved"
fi

status=0
if [[ -n "$expect_params" ]]; then
  listed=$(grep -o '<param [^>]*>' "$saved" | sed 's/.*index="\([0-9]*\)".*/\1 &/; s/ <param.*name="\([^"]*\)".*/ \1/' |
           sort -n | cut -d' ' -f2- | paste -sd'|')
  echo "listed       $listed"
  [[ "$listed" == "$expect_params" ]] || { echo "FAIL: qtractor lists \"$listed\", expected \"$expect_params\"" >&2; status=1; }
fi
if [[ -n "$report" ]]; then
  "$extract" "$saved" "$clap" "$WORK/state.bin" || fail "no plug-in state in the saved session"
  "$report" "$WORK/state.bin" | tee "$WORK/state.txt"
  grep -qF -- "$state_expect" "$WORK/state.txt" || { echo "FAIL: the saved state does not show $state_expect" >&2; status=1; }
fi
if [[ -n "$no_message" ]]; then
  if grep -F -- "$no_message" "$WORK/messages.log" >&2; then
    echo "FAIL: qtractor's messages hold \"$no_message\"" >&2
    status=1
  fi
fi
((status == 0)) && echo "result       ok"
exit $status

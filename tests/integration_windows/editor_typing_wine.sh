#!/usr/bin/env bash
# Typing into the editor of the Windows DLLs under Wine with real X input events (xdotool, XTEST), so that Wine's own
# input path makes the WM_KEYDOWN and WM_CHAR the editor gets: every text entry (project name, person, work-log
# comment, song title) takes its text, then the language chosen in the settings' list is written to language.txt
# with a CR LF line end in an APPDATA folder whose name is not ASCII; Alt+F4 goes past the editor to the host's window,
# which closes, and the host saves the project with the typed texts. Then the same choice with an APPDATA that is a
# file and with none: the host goes on, saves the project, and the file stays as it was.
#
# Environment: KV_WINE_RUN KV_WIN_HOST KV_ENV_RUN (the Windows build), KV_WINDOW_PIXELS and KV_STATE_REPORT (the Linux
# build's readers of a window's colours and of a saved state, whose bytes are the same on both systems).
# Usage: editor_typing_wine.sh PLUGIN   (the .clap file or the .vst3 bundle)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_checks.sh"
[[ $# -eq 1 ]] || fail "usage: $0 PLUGIN"
plugin=$1
need_files KV_WINE_RUN KV_WIN_HOST KV_ENV_RUN
[[ -x "${KV_STATE_REPORT:-}" ]] || fail "KV_STATE_REPORT (tools/state_report/kv_state_report of the Linux build) is missing"
[[ -x "${KV_WINDOW_PIXELS:-}" ]] || fail "KV_WINDOW_PIXELS (tests/hosts/kv_window_pixels of the Linux build) is missing"
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/install-deps.sh)"

make_work_dir
use_display
# Names beyond ASCII reach Wine's programs through a UTF-8 locale; C.UTF-8 is English, the panel's language here.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

# A project with a work-log entry (comment "mixing") and an album link (song "First Title"), name not locked.
state_hex="01000000000000000000000000000000000000005C0000004B4F5256454C494E2D4C4F4709310A45096B6E6F776E2D31094B6E6F776E20"
state_hex+="506572736F6E09313730303030303030302E30303009313730303030333630302E303030093009313730303030333630302E303030096D"
state_hex+="6978696E670A0C0000004B6E6F776E20506572736F6E00000000000000000000000048030000D40100000000803F000000000000F03F00"
state_hex+="0000000000000000000000000000000000000000004940000000000000F03F0000000000001440000000000000F03F0000000000000000"
state_hex+="00000000000000000000000000000000000000000000000000000000000000003F000000414C42554D4C494E4B20310A2F746D702F416C"
state_hex+="62756D2E7473760A736F6E672D310A4669727374205469746C650A4B4F5256454C494E2D414C42554D20310A"
printf "$(sed 's/../\\x&/g' <<<"$state_hex")" >"$WORK/project.state"

# Starts the host tool with the editor open (for at most two minutes) in the background; $1 is the run's name, then
# kv_env_run's settings. Sets $window (the host window's X id) once the editor is open and drawn.
open_editor() {
  local name=$1
  shift
  log="$WORK/$name.log"
  saved="$WORK/$name.saved"
  rm -f "$log" "$saved"
  "$KV_WINE_RUN" "$KV_ENV_RUN" "$@" -- "$(win_path "$KV_WIN_HOST")" --quiet-log \
    --load-state "$(win_path "$WORK/project.state")" --open-editor 120 --save-state "$(win_path "$saved")" \
    "$(win_path "$plugin")" >"$log" 2>&1 &
  host_pid=$!
  PIDS+=($host_pid)
  wait_for 90 grep -saq '^Editor       open at' "$log" || { cat "$log" >&2; fail "$name: the editor did not open"; }
  wait_for 30 find_host_window || fail "$name: no host window on $DISPLAY"
  # Drawn: the project card shows more than the background.
  wait_for 30 eval '(( $("$KV_WINDOW_PIXELS" "$window" 604 122 184 60 | wc -l) > 2 ))' ||
    fail "$name: the editor was never drawn"
}
# Sets $window to the host window's X id once it is there.
find_host_window() {
  window=$(xdotool search --name '^kv_plugin_host: QV Korvelin Free$' 2>/dev/null | head -n1) || true
  [[ -n "$window" ]]
}
colours() { "$KV_WINDOW_PIXELS" "$window" "$@"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Clicks at ($1, $2) and waits until the area $3 $4 $5 $6 is drawn anew.
take() {
  local before
  before=$(colours "$3" "$4" "$5" "$6")
  click "$1" "$2"
  wait_for 20 eval '[[ "$(colours '"$3 $4 $5 $6"')" != "$before" ]]' ||
    fail "nothing changed after the click at $1, $2"
}
# Opens the entry at ($1, $2), types $3 with the keyboard and confirms it with Enter.
type_into() {
  click "$1" "$2"
  xdotool type --delay 15 "$3"
  xdotool key Return
}
# Chooses Italian in the settings page's language list (the settings page is showing).
choose_italian() {
  take 302 322 212 139 180 164  # the language field opens the list
  click 302 286                 # the list's last row, Italiano
}
# Alt+F4 (to the editor, which has the keyboard) closes the host window; the tool then saves and checks the project.
close_and_save() {
  xdotool key alt+F4
  wait_for 60 eval '! kill -0 '"$host_pid"' 2>/dev/null' || fail "the host did not end after Alt+F4"
  wait "$host_pid" || { cat "$log" >&2; fail "the host tool reported a failure"; }
  grep -aq '^  the window was closed' "$log" || fail "the host window was not closed by Alt+F4"
  grep -aq '^Result       ok' "$log" || { cat "$log" >&2; fail "the host tool's checks failed"; }
}

# --- Every entry, then the language into a non-ASCII APPDATA that holds no settings folder yet, as a new user's.
appdata="$WORK/Ünïcødé 日本 folder/AppData/Roaming"
language_file="$appdata/Tarvesk Audio/QV Korvelin Free/language.txt"
mkdir -p "$appdata"
open_editor typing APPDATA="$(win_path "$appdata")"
type_into 650 135 "Project Typed"
take 700 335 690 86 96 26    # SETTINGS opens the overlay
take 300 99 200 150 200 30   # the team tab
type_into 300 165 "Person Typed"
take 200 99 476 146 266 26   # the work-log tab
type_into 600 159 "Comment Typed"
take 375 99 75 235 322 24    # the album tab
type_into 200 247 "Song Typed"
take 100 99 212 309 180 26   # the settings tab: its language field shows
choose_italian
close_and_save
report=$("$KV_STATE_REPORT" "$saved")
echo "$report"
grep -q '^  project      "Project Typed" (typed)' <<<"$report" || fail "the project name typed is not saved"
grep -q '^  person       "Person Typed"' <<<"$report" || fail "the person typed is not saved"
grep -q '"Comment Typed"' <<<"$report" || fail "the comment typed is not saved"
grep -aqx 'Song Typed' "$saved" && ! grep -aqx 'First Title' "$saved" || fail "the song title typed is not saved"
[[ -f "$language_file" ]] || fail "no language.txt in the non-ASCII APPDATA; the work folder holds: $(ls "$WORK")"
[[ "$(od -An -c "$language_file" | tr -s ' ')" == " i t \r \n" ]] ||
  fail "language.txt holds $(od -An -c "$language_file"), not \"it\" with CR LF"
[[ $(find "$WORK" -maxdepth 1 -name '*folder*' | wc -l) == 1 ]] ||
  fail "a second settings folder appeared beside the non-ASCII one: $(ls "$WORK")"
echo "typed        every entry's text is saved; language.txt in the non-ASCII APPDATA holds it CR LF"

# --- An APPDATA that is a file, and none: choosing a language cannot write, and nothing else changes.
printf 'not a folder\n' >"$WORK/appdata-file"
for setting in "APPDATA=$(win_path "$WORK/appdata-file")" "-u APPDATA"; do
  # shellcheck disable=SC2086  # "-u APPDATA" is two arguments
  open_editor "no-folder-${setting//[^a-z]/}" $setting
  take 700 335 212 309 180 26  # SETTINGS opens the overlay on its settings page
  choose_italian
  close_and_save
  grep -aq 'Known Person' "$saved" || fail "($setting) the saved project lost its work log"
  echo "no folder    ($setting) the language cannot be saved; the host went on and saved the project"
done
[[ "$(cat "$WORK/appdata-file")" == "not a folder" ]] || fail "the file named by APPDATA changed"
echo "ok"

#!/usr/bin/env bash
# The editor of the Windows DLLs under Wine, drawn for a saved state (the README's tour state), against the Linux
# build's render of the same state on the same X server: the pixels must match within a small tolerance, in English,
# in German chosen by LANG (Windows: GetUserDefaultUILanguage) and in Italian chosen by a language.txt with a CR LF
# line end in an APPDATA folder whose name is not ASCII. A picture in another language must not match the English
# one, so that a language which changed nothing cannot pass.
#
# The tolerance: the same vector drawing, Cairo, pixman and FreeType (Debian's sources, cross-built for Windows)
# make the same pixels; what may differ is the last bit of a blended colour where a compiler contracted a
# multiply-add differently. A pixel counts as different when a channel differs by more than $tolerance of 255, and
# at most $share % of the pixels may: a glyph or a control in the wrong place changes far more than that.
#
# Environment: KV_WINE_RUN KV_WIN_HOST KV_WIN_CLAP KV_WIN_VST3 KV_ENV_RUN KV_PNG_COMPARE (the Windows build),
# KV_LINUX_HOST KV_LINUX_CLAP (the Linux build), KV_STATE (the saved state).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_checks.sh"
need_files KV_WINE_RUN KV_WIN_HOST KV_WIN_CLAP KV_WIN_VST3 KV_ENV_RUN KV_PNG_COMPARE KV_STATE
[[ -x "${KV_LINUX_HOST:-}" && -f "${KV_LINUX_CLAP:-}" ]] ||
  fail "the Linux render needs the Linux build (KV_LINUX_HOST, KV_LINUX_CLAP): build build/release first"
tolerance=${KV_PIXEL_TOLERANCE:-2}
share=${KV_PIXEL_SHARE:-0.1}

make_work_dir
use_display

# The state's render by the Linux tool: $1 file, $2 seconds open, then the environment (VAR=VALUE...) that chooses
# the language.
render_linux() {
  local file=$1 seconds=$2
  shift 2
  env "$@" "$KV_LINUX_HOST" --quiet-log --load-state "$KV_STATE" --open-editor "$seconds" --screenshot "$file" \
    "$KV_LINUX_CLAP" >"$file.log" 2>&1 || { cat "$file.log" >&2; fail "the Linux render failed"; }
}
# The same by the Windows tool under Wine: $1 file, $2 seconds, $3 plug-in, then kv_env_run's settings.
render_windows() {
  local file=$1 seconds=$2 plugin=$3
  shift 3
  run_wine "$KV_ENV_RUN" "$@" -- "$(win_path "$KV_WIN_HOST")" --quiet-log --load-state "$(win_path "$KV_STATE")" \
    --open-editor "$seconds" --screenshot "$(win_path "$file")" "$(win_path "$plugin")" >"$file.log" 2>&1 ||
    { cat "$file.log" >&2; fail "the Windows render failed"; }
}
compare() {
  run_wine "$KV_PNG_COMPARE" "$(win_path "$1")" "$(win_path "$2")" --tolerance "$tolerance" --max-share "$share" "${@:3}"
}

# Renders both until they match: a loaded machine may not have drawn the editor when a short time is up, so each try
# keeps the editor open longer.
# $1 case name, $2 plug-in, $3 the Linux environment (VAR=VALUE,...), then kv_env_run's settings for Windows.
match_case() {
  local name=$1 plugin=$2 seconds result linuxEnv
  IFS=, read -ra linuxEnv <<<"$3"
  shift 3
  for seconds in 2 5 12; do
    render_linux "$WORK/$name-linux.png" "$seconds" "${linuxEnv[@]}"
    render_windows "$WORK/$name-windows.png" "$seconds" "$plugin" "$@"
    if result=$(compare "$WORK/$name-linux.png" "$WORK/$name-windows.png"); then
      echo "$name: $result"
      return 0
    fi
    echo "$name after $seconds s: $result"
  done
  fail "$name: the Windows render does not match the Linux one"
}

# A fresh APPDATA folder under $WORK/$1, its language.txt holding $2 (no file when empty); prints its Windows path.
appdata() {
  local folder="$WORK/$1/AppData/Roaming"
  mkdir -p "$folder/Tarvesk Audio/QV Korvelin Free"
  [[ -z "$2" ]] || printf '%s' "$2" >"$folder/Tarvesk Audio/QV Korvelin Free/language.txt"
  win_path "$folder"
}

# Wine takes a process's arguments and its user-interface language from the locale: a UTF-8 one carries names
# beyond ASCII; English unless a case says otherwise.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
english=(LANG=C.UTF-8 "XDG_CONFIG_HOME=$WORK/linux-en")

match_case english-clap "$KV_WIN_CLAP" "$(IFS=,; echo "${english[*]}")" APPDATA="$(appdata en-clap "")"
match_case english-vst3 "$KV_WIN_VST3" "$(IFS=,; echo "${english[*]}")" APPDATA="$(appdata en-vst3 "")"

mkdir -p "$WORK/linux-it/Tarvesk Audio/QV Korvelin Free"
printf 'it\n' >"$WORK/linux-it/Tarvesk Audio/QV Korvelin Free/language.txt"
match_case italian-appdata "$KV_WIN_CLAP" "LANG=C.UTF-8,XDG_CONFIG_HOME=$WORK/linux-it" \
  APPDATA="$(appdata "Ünïcødé 日本 folder" $'it\r\n')"
compare "$WORK/english-clap-linux.png" "$WORK/italian-appdata-windows.png" --expect-different >/dev/null ||
  fail "the Italian picture matches the English one"

LANG=de_DE.UTF-8 match_case german-lang "$KV_WIN_CLAP" "LANG=de_DE.UTF-8,XDG_CONFIG_HOME=$WORK/linux-de" \
  APPDATA="$(appdata de "")"
compare "$WORK/english-clap-linux.png" "$WORK/german-lang-windows.png" --expect-different >/dev/null ||
  fail "the German picture matches the English one"
echo "ok"

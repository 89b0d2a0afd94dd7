# Shared helpers of the Windows checks under Wine (sourced). The Windows programs run through the build's Wine runner
# ($KV_WINE_RUN, scripts/wine-run.sh), in its prefix ($WINEPREFIX) and with its wineserver, which the ctest fixture
# "wine" keeps running for the whole test run.

source "$(dirname "${BASH_SOURCE[0]}")/../support/check_helpers.sh"

# Makes $WORK, removed on exit (with the processes the check started) unless KV_KEEP_WORK=1.
PIDS=()
make_work_dir() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/kv-wine-check.XXXXXX")
  CHECK_SHELL=$BASHPID
  trap cleanup EXIT
}
cleanup() {
  # Subshells (a function run in the background) inherit the trap: only the check's own shell cleans up.
  [[ $BASHPID == "$CHECK_SHELL" ]] || return 0
  stop_processes "${PIDS[@]}"
  if [[ "${KV_KEEP_WORK:-0}" == 1 ]]; then echo "work folder  $WORK"; else rm -rf "$WORK"; fi
}

# The X display the Windows programs draw on: the one the ctest fixture "wine" keeps for the whole run (its name in
# $KV_WINE_DISPLAY_FILE), or the caller's, so that Wine's desktop process lives as long as the run; the checks that
# need the keyboard or the screen to themselves hold the ctest resource lock "wine_input". Run by hand with neither:
# a private Xvfb. Sets DISPLAY.
use_display() {
  if [[ -n "${KV_WINE_DISPLAY_FILE:-}" && -s "$KV_WINE_DISPLAY_FILE" ]]; then
    DISPLAY=$(head -n1 "$KV_WINE_DISPLAY_FILE")
  elif [[ -n "${DISPLAY:-}" ]]; then
    :
  else
    local file="$WORK/xvfb-display"
    Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    PIDS+=($!)
    wait_for 30 test -s "$file" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$file")"
  fi
  export DISPLAY
}

# The Windows path of a file or folder of this machine: drive Z: is its root under Wine.
win_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

run_wine() {
  "$KV_WINE_RUN" "$@"
}

# Checks that every named variable is set, and that the files they name exist.
need_files() {
  local name
  for name in "$@"; do
    [[ -n "${!name:-}" ]] || fail "$name is not set"
    [[ -e "${!name}" ]] || fail "$name names nothing: ${!name}"
  done
}

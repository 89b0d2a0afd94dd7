#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the Windows build's own prefix (its CMAKE_CROSSCOMPILING_EMULATOR):
#   scripts/wine-run.sh [--prefix WINEPREFIX] PROGRAM.exe [ARGS...]
# The prefix defaults to $WINEPREFIX, else build/windows/wine-prefix of this clone; it is made on first use. Wine
# prints no debug output and offers no Mono or Gecko. Without DISPLAY, the display that the tests' wine fixture
# started (its name in $WINEPREFIX/display) is used when there is one; programs that make no window need none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${1:-}" == "--prefix" ]]; then
  WINEPREFIX="$2"
  shift 2
fi
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Several tests may start at once on a fresh prefix: one of them makes it.
  (
    flock 9
    [[ -f "$WINEPREFIX/system.reg" ]] || "$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
  ) 9>"$WINEPREFIX.lock"
fi
if [[ -z "${DISPLAY:-}" && -s "$WINEPREFIX/display" ]]; then
  DISPLAY="$(cat "$WINEPREFIX/display")"
  export DISPLAY
fi
exec "$wine" "$@"

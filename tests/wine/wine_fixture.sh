#!/usr/bin/env bash
# tests/wine/wine_fixture.sh start|stop PREFIX: the Windows tests' Wine server and X server.
#   start: makes PREFIX if it is new, starts Xvfb when the caller has no DISPLAY (its name goes to PREFIX/display,
#          which scripts/wine-run.sh reads) and a persistent wine server.
#   stop:  ends the wine server and that Xvfb.
set -euo pipefail
[[ -n "${KV_TRACE:-}" ]] && set -x
action="$1"
export WINEPREFIX="$2"
export WINEDEBUG=-all
runner="$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh"
wineserver=/usr/lib/wine/wineserver

stop_xvfb() {
  if [[ -s "$WINEPREFIX/xvfb.pid" ]]; then
    kill "$(cat "$WINEPREFIX/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$WINEPREFIX/xvfb.pid" "$WINEPREFIX/display"
}

case "$action" in
  start)
    mkdir -p "$(dirname "$WINEPREFIX")"
    # A server left from an earlier run that stopped half-way goes first.
    [[ -d "$WINEPREFIX" ]] && "$wineserver" -k 2>/dev/null || true
    [[ -d "$WINEPREFIX" ]] && stop_xvfb
    if [[ -z "${DISPLAY:-}" ]]; then
      mkdir -p "$WINEPREFIX"
      exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp </dev/null 2>/dev/null & echo "pid $!")
      read -r _ pid <&3
      read -r -t 30 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
      echo "$pid" >"$WINEPREFIX/xvfb.pid"
      echo ":$number" >"$WINEPREFIX/display"
      echo "Xvfb on :$number (pid $pid)"
    fi
    # The prefix is made by the first program run in it (a console program that does nothing); then a server that
    # stays, and Wine's own services started once for all tests. A test that started Wine meanwhile has a server
    # running already: that one serves (it ends a few seconds after its last program instead of staying).
    "$runner" --prefix "$WINEPREFIX" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    # wineboot may end before its server has written the registry out (on a loaded machine, seconds later).
    for ((tenths = 0; tenths < 600; ++tenths)); do
      [[ -f "$WINEPREFIX/system.reg" ]] && break
      sleep 0.1
    done
    [[ -f "$WINEPREFIX/system.reg" ]] || { echo "the Wine prefix $WINEPREFIX was not made" >&2; exit 1; }
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -p </dev/null >/dev/null 2>&1 || echo "a wine server was running already"
    "$runner" --prefix "$WINEPREFIX" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    echo "wine server running for $WINEPREFIX"
    ;;
  stop)
    "$wineserver" -k 2>/dev/null || true
    stop_xvfb
    ;;
  *)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac

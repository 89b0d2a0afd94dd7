# Shared helpers of the real-host checks (sourced). Every check works in a fresh folder with fresh XDG config and
# cache folders, so no earlier scan or setting of this machine changes its outcome.

ARDOUR_LIB=${ARDOUR_LIB:-/usr/lib/ardour7}
ARDOUR_VST3_SCANNER=${ARDOUR_VST3_SCANNER:-$ARDOUR_LIB/ardour-vst3-scanner}
ARDOUR_LUA=${ARDOUR_LUA:-/usr/bin/ardour7-lua}
QTRACTOR_SCANNER=${QTRACTOR_SCANNER:-/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan}
HOST_TIMEOUT=${HOST_TIMEOUT:-180}

source "$(dirname "${BASH_SOURCE[0]}")/../support/check_helpers.sh"

# Makes $WORK with fresh XDG folders; removed on exit unless KV_KEEP_WORK=1.
make_work_dir() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/kv-host-check.XXXXXX")
  if [[ "${KV_KEEP_WORK:-0}" != 1 ]]; then
    trap 'rm -rf "$WORK"' EXIT
  else
    echo "work folder  $WORK"
  fi
  export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" HOME="$WORK/home"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME"
}

# Copies a .vst3 bundle into $WORK/vst3/ and sets $BUNDLE_COPY and $MODULE_SO (the real path of its .so).
copy_vst3_bundle() {
  local bundle=${1%/}
  [[ -d "$bundle" ]] || fail "no VST3 bundle at $bundle"
  local name
  name=$(basename "$bundle" .vst3)
  mkdir -p "$WORK/vst3"
  cp -rL "$bundle" "$WORK/vst3/"
  BUNDLE_COPY="$WORK/vst3/$name.vst3"
  MODULE_SO=$(realpath "$BUNDLE_COPY/Contents/x86_64-linux/$name.so")
  [[ -f "$MODULE_SO" ]] || fail "the bundle has no Contents/x86_64-linux/$name.so"
  # Ardour trusts its cache only when the module is older than the cache file by a whole second.
  touch -d '-2 seconds' "$MODULE_SO"
}

# Runs Ardour's VST3 scanner on $BUNDLE_COPY; sets $CACHE_FILE. The scanner exits 0 even when the module fails.
scan_vst3() {
  local log="$WORK/scan.log"
  LD_LIBRARY_PATH="$ARDOUR_LIB" timeout "$HOST_TIMEOUT" "$ARDOUR_VST3_SCANNER" -f -v "$BUNDLE_COPY" >"$log" 2>&1 || true
  if ! grep -q "Saved VST3 plugin cache" "$log"; then
    cat "$log" >&2
    fail "Ardour's scanner did not save a cache for $BUNDLE_COPY"
  fi
  local key
  key=$(printf '%s' "$MODULE_SO" | sha1sum | cut -d' ' -f1)
  CACHE_FILE="$XDG_CACHE_HOME/ardour7/vst/$key.v3i"
  [[ -f "$CACHE_FILE" ]] || fail "no cache file $CACHE_FILE (keyed by the SHA-1 of $MODULE_SO)"
  local soTime cacheTime
  soTime=$(stat -c %Y "$MODULE_SO")
  cacheTime=$(stat -c %Y "$CACHE_FILE")
  ((cacheTime > soTime)) || fail "the cache file is not newer than the module by a whole second"
}

# The value of attribute $1 of the <VST3Info> element in $CACHE_FILE.
cache_attribute() {
  sed -n 's/.*<VST3Info \(.*\)/\1/p' "$CACHE_FILE" | grep -o "$1=\"[^\"]*\"" | head -1 | sed 's/^[^=]*="\(.*\)"$/\1/'
}

# The processes a check started (the newest first), and their ending.
pids=()
stop_started() { stop_processes "${pids[@]}"; }

# A display (Xvfb, 1400 x 900) and a window manager (openbox) of the check's own; sets DISPLAY.
start_display() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  exec 3>&-
  wait_for 30 test -s "$WORK/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$WORK/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  pids=($! "${pids[@]}")
  wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"
}

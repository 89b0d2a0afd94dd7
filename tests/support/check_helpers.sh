# Helpers shared by the shell checks that drive real programs (sourced): the real-host checks (tests/hosts) and the
# Windows checks under Wine (tests/integration_windows).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed, trying every 0.1 s: a busy machine may take its time,
# and no check waits a fixed time for something to have happened.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Whether process $1 runs (a child that has ended but is not waited for yet does not).
running() { kill -0 "$1" 2>/dev/null && [[ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" != Z ]]; }

# Ends the processes given (children of this shell): each is sent SIGTERM, then waited for; one still running 10 s
# later (a host that hangs in its exit on a loaded machine) is killed, so a check that has given its result never
# hangs in its clean-up.
stop_processes() {
  local pid deadline=$((SECONDS + 10))
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    while running "$pid" && ((SECONDS < deadline)); do sleep 0.1; done
    running "$pid" && { echo "stopping     pid $pid did not end on SIGTERM: killed" >&2; kill -KILL "$pid" 2>/dev/null || true; }
    wait "$pid" 2>/dev/null || true
  done
}

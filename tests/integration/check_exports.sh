#!/usr/bin/env bash
# The deliverables' dynamic symbol tables: the VST3 module exports ModuleEntry, ModuleExit, GetPluginFactory,
# InitDll and ExitDll; the CLAP file exports clap_entry; nothing else is defined for the host to see.
set -euo pipefail
vst3=$1 clap=$2
symbols() { nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' '; }
status=0
expect() {
  local actual
  actual=$(symbols "$1")
  if [[ "$actual" != "$2" ]]; then
    echo "FAIL: $1 exports: $actual (expected: $2)" >&2
    status=1
  else
    echo "ok   $1: $actual"
  fi
}
expect "$vst3" "ExitDll GetPluginFactory InitDll ModuleEntry ModuleExit "
expect "$clap" "clap_entry "
exit $status

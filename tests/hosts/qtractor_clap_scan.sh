#!/usr/bin/env bash
# qtractor's plug-in scanner on a .clap file: it must list the plug-in, with the fields expected.
#
# Usage: qtractor_clap_scan.sh FILE.clap [FIELD=VALUE ...]
#   FIELD is one of name, audio (ins:outs), midi (ins:outs), params (ins:outs), flags, index.
# The scanner reads "CLAP:/abs/path.clap" lines and prints
#   CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|flags|file|index|id
# and exits 0 even when the module fails, so the check looks for that line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[[ $# -ge 1 ]] || fail "usage: $0 FILE.clap [FIELD=VALUE ...]"
[[ -x "$QTRACTOR_SCANNER" ]] || fail "no qtractor scanner at $QTRACTOR_SCANNER"
clap=$(realpath "$1")
shift
[[ -f "$clap" ]] || fail "no CLAP file at $clap"

make_work_dir
export QT_QPA_PLATFORM=offscreen
output=$(echo "CLAP:$clap" | timeout "$HOST_TIMEOUT" "$QTRACTOR_SCANNER" 2>"$WORK/scan.err" || true)
line=$(grep '^CLAP|' <<<"$output" | head -1 || true)
if [[ -z "$line" ]]; then
  cat "$WORK/scan.err" >&2
  fail "qtractor's scanner did not list $clap"
fi
IFS='|' read -r _ name audio midi params flags file index id <<<"$line"
echo "scanned      $clap"
printf '  %-8s %s\n' name "$name" audio "$audio" midi "$midi" params "$params" flags "$flags" file "$file" \
  index "$index" id "$id"
[[ "$file" == "$clap" ]] || fail "the scanner reports file $file"

status=0
for expectation in "$@"; do
  field=${expectation%%=*}
  expected=${expectation#*=}
  case $field in
    name) actual=$name ;; audio) actual=$audio ;; midi) actual=$midi ;; params) actual=$params ;;
    flags) actual=$flags ;; index) actual=$index ;;
    *) fail "unknown field $field" ;;
  esac
  if [[ "$actual" != "$expected" ]]; then
    echo "FAIL: $field is \"$actual\", expected \"$expected\"" >&2
    status=1
  fi
done
((status == 0)) && echo "result       ok"
exit $status

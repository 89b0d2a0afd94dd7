#!/usr/bin/env bash
# Ardour 7's VST3 scanner on a bundle: the scan must succeed and record the class information expected.
#
# Usage: ardour_vst3_scan.sh BUNDLE.vst3 [ATTRIBUTE=VALUE ...]
#   ATTRIBUTE is one of the scanner's cache attributes: name, vendor, category (the subcategories), version,
#   sdk-version, n_inputs, n_outputs, n_aux_inputs, n_aux_outputs, uid, url, email.
# Example: ardour_vst3_scan.sh /usr/lib/vst3/ZamCompX2.vst3 name=ZamCompX2 "vendor=Damien Zammit"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[[ $# -ge 1 ]] || fail "usage: $0 BUNDLE.vst3 [ATTRIBUTE=VALUE ...]"
[[ -x "$ARDOUR_VST3_SCANNER" ]] || fail "no Ardour VST3 scanner at $ARDOUR_VST3_SCANNER"
bundle=$1
shift

make_work_dir
copy_vst3_bundle "$bundle"
scan_vst3
echo "scanned      $bundle"
echo "cache        $(basename "$CACHE_FILE")"
for attribute in uid name vendor category version sdk-version n_inputs n_outputs n_aux_inputs n_aux_outputs; do
  printf '  %-14s %s\n' "$attribute" "$(cache_attribute "$attribute")"
done

status=0
for expectation in "$@"; do
  attribute=${expectation%%=*}
  expected=${expectation#*=}
  actual=$(cache_attribute "$attribute")
  if [[ "$actual" != "$expected" ]]; then
    echo "FAIL: $attribute is \"$actual\", expected \"$expected\"" >&2
    status=1
  fi
done
((status == 0)) && echo "result       ok"
exit $status

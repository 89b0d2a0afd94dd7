#!/usr/bin/env bash
# The Windows deliverables' PE tables, read with binutils' objdump -p:
#   check_dll_tables.sh OBJDUMP VST3_DLL CLAP_DLL
# Each must be a 64-bit DLL exporting its module entry points and nothing else, and import only DLLs that every
# Windows has: a DAW loads a plug-in from a folder that holds no runtime DLLs, so libstdc++, libgcc, winpthread,
# Cairo, pixman, FreeType, libpng, libjpeg-turbo and zlib must be linked in.
set -euo pipefail
objdump="$1"
vst3="$2"
clap="$3"

# The DLLs that may be imported, and why each is on every Windows:
#   KERNEL32.dll  the base API (files, memory, threads, clocks, critical sections)
#   USER32.dll    windows, messages, timers, the window list and titles
#   GDI32.dll     the editor's DIB and its blits
#   SHELL32.dll   ShellExecuteW, the "open" of the album table
#   ole32.dll     COM, which the shell's "open" may need
#   ADVAPI32.dll  the system's random source behind rand_s, security calls of the C++ runtime
#   msvcrt.dll    the C runtime MinGW-w64 builds against, a part of Windows since Windows 2000
allowed="KERNEL32.dll USER32.dll GDI32.dll SHELL32.dll ole32.dll ADVAPI32.dll msvcrt.dll"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

check() {
  local dll="$1" expectedExports="$2" tables imports exports name
  echo "=== $dll"
  tables="$("$objdump" -p "$dll")"
  grep -q 'file format pei-x86-64' <<<"$tables" || fail "$dll is not a 64-bit PE file"
  grep -Eq '^Characteristics .*' <<<"$tables" && grep -q 'DLL' <<<"$(sed -n '/^Characteristics/,/^$/p' <<<"$tables")" ||
    fail "$dll is not a DLL"

  imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$tables" | sort -u)"
  echo "imports: $(tr '\n' ' ' <<<"$imports")"
  for name in $imports; do
    [[ " ${allowed,,} " == *" ${name,,} "* ]] || fail "$dll imports $name, which Windows does not bring"
  done

  # The export names: the lines "[ n] Name" of the name pointer table.
  exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$tables" |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)"
  echo "exports: $(tr '\n' ' ' <<<"$exports")"
  [[ "$exports" == "$(tr ' ' '\n' <<<"$expectedExports" | sort)" ]] ||
    fail "$dll exports [$(tr '\n' ' ' <<<"$exports")], not exactly [$expectedExports]"
}

check "$vst3" "GetPluginFactory InitDll ExitDll"
check "$clap" "clap_entry"
exit "$status"

#!/usr/bin/env bash
# Cross-builds the Windows build's third-party libraries as static libraries from Debian bookworm's own source
# packages (with Debian's patches, which carry its security fixes), pinned below to the versions Debian ships:
# Cairo (image surfaces, FreeType fonts, PNG), pixman, FreeType, libpng, zlib, libjpeg-turbo, and GoogleTest and
# Google Benchmark for the cross-built tests and benchmarks.
#
# The sources come through `apt-get source` with a private source list derived from this machine's own apt entries
# (the same archives, as deb-src) kept under build/windows-deps/; the system's apt files are only read.
# The installed prefix is cached outside the clone, keyed by this script's content and the compiler, so CI and other
# clones reuse it; a fresh machine builds it (a few minutes).
#
# Usage: scripts/windows-deps.sh [--jobs N] [--print-prefix]
#   --print-prefix  print the prefix this script builds into and exit (builds nothing)
# Environment: KV_WINDOWS_DEPS_CACHE overrides the cache folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
printOnly=0
while (($#)); do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#*=}"; shift ;;
    --print-prefix) printOnly=1; shift ;;
    *) echo "windows-deps: unknown argument $1" >&2; exit 2 ;;
  esac
done

# Source package, then the exact Debian version. A new Debian upload means a new pin (and a new cache key).
pins=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "libjpeg-turbo=1:2.1.5-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "pixman=0.42.2-1"
  "cairo=1.16.0-7"
  "googletest=1.12.1-0.2"
  "benchmark=1.7.1-1"
)
# pixman's Debian part (a diff.gz holding only its packaging, no patches to the library) is missing from the archive
# this machine reaches; its upstream tarball, checked against Debian's signed .dsc, is used when the diff cannot come.
packagesWithoutPatches=(pixman)

triple=x86_64-w64-mingw32
cc="$triple-gcc-posix"
cxx="$triple-g++-posix"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"

key="$( { cat "$0" "$toolchain"; "$cc" --version | head -n1; } | sha256sum | cut -c1-16)"
cacheRoot="${KV_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelin-free/windows-deps}"
prefix="$cacheRoot/$key"
if ((printOnly)); then
  echo "$prefix"
  exit 0
fi
[[ -f "$prefix/.complete" ]] && { echo "windows-deps: using $prefix"; exit 0; }

mkdir -p "$cacheRoot"
exec 9>"$cacheRoot/$key.lock"
flock 9  # another clone may be building the same prefix
[[ -f "$prefix/.complete" ]] && { echo "windows-deps: using $prefix"; exit 0; }

work="$root/build/windows-deps"
logs="$work/logs"
mkdir -p "$work/src" "$work/build"
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS
echo "windows-deps: building into $prefix (-j$jobs; logs in $logs)"

# --- A private apt configuration: the machine's deb entries as deb-src, its own lists and cache. --------------------
aptDir="$work/apt"
mkdir -p "$aptDir/sources.list.d" "$aptDir/lists/partial" "$aptDir/cache/archives/partial" "$aptDir/state" \
  "$aptDir/preferences.d"
derive_sources() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # deb822 stanzas: every stanza of binary packages becomes one of source packages; disabled stanzas stay off.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         {
           n = split($0, lines, "\n"); binary = 0; disabled = 0; out = ""
           for (i = 1; i <= n; i++) {
             if (lines[i] ~ /^Types:/) {
               k = split(substr(lines[i], 7), types, /[ \t]+/)
               for (j = 1; j <= k; j++) if (types[j] == "deb") binary = 1
               lines[i] = "Types: deb-src"
             }
             if (lines[i] ~ /^Enabled:[ \t]*no/) disabled = 1
             out = out lines[i] "\n"
           }
           if (binary && !disabled) print out
         }' "$f" \
      >"$aptDir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$aptDir/sources.list.d/$(basename "$f")"
  done
}
rm -f "$aptDir/sources.list.d/"*
derive_sources
aptOptions=(
  -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$aptDir/sources.list.d"
  -o "Dir::Etc::Preferences=/dev/null" -o "Dir::Etc::PreferencesParts=$aptDir/preferences.d"
  -o "Dir::State=$aptDir/state" -o "Dir::State::Lists=$aptDir/lists" -o "Dir::Cache=$aptDir/cache"
  -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1" -qq
)
echo "windows-deps: reading the source indexes"
apt-get "${aptOptions[@]}" update >"$logs/apt-update.log" 2>&1 || { cat "$logs/apt-update.log" >&2; exit 1; }

# fetch NAME=VERSION: unpacks the Debian source package (patches applied) into $work/src/NAME-VERSION.
fetch() {
  local pin="$1" name="${1%%=*}" version="${1#*=}"
  local dir="$work/src/$name-${version#*:}"
  [[ -f "$dir/.unpacked" ]] && { echo "$dir"; return; }
  rm -rf "$dir"
  local dl="$work/src/download"
  mkdir -p "$dl"
  if (cd "$dl" && apt-get "${aptOptions[@]}" source --download-only "$pin") >"$logs/fetch-$name.log" 2>&1; then
    dpkg-source --no-check -x "$dl/${name}_${version#*:}.dsc" "$dir" >>"$logs/fetch-$name.log" 2>&1
  elif [[ " ${packagesWithoutPatches[*]} " == *" $name "* ]]; then
    local dsc="$dl/${name}_${version#*:}.dsc"
    local upstream="${version#*:}"
    upstream="${upstream%-*}"
    local orig
    orig="$(ls "$dl/${name}_${upstream}".orig.tar.* 2>/dev/null | head -n1)"
    [[ -f "$dsc" && -n "$orig" ]] || { cat "$logs/fetch-$name.log" >&2; return 1; }
    local sum
    sum="$(awk -v f="$(basename "$orig")" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
                                            on && $3 == f { print $1 }' "$dsc")"
    [[ -n "$sum" ]] && echo "$sum  $orig" | sha256sum -c --quiet >>"$logs/fetch-$name.log" 2>&1 ||
      { echo "windows-deps: $orig does not match $dsc" >&2; return 1; }
    echo "windows-deps: $name: Debian's packaging diff is not reachable; using the checked upstream tarball" >&2
    mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
  else
    cat "$logs/fetch-$name.log" >&2
    return 1
  fi
  touch "$dir/.unpacked"
  echo "$dir"
}

# Debian's patches touch automake inputs: date every generated file after its inputs so make never runs autotools.
settle_autotools() {
  local dir="$1" t=1600000000
  find "$dir" -exec touch -h -d "@$t" {} +
  find "$dir" -name aclocal.m4 -exec touch -d "@$((t + 10))" {} +
  find "$dir" \( -name configure -o -name config.h.in \) -exec touch -d "@$((t + 20))" {} +
  find "$dir" -name Makefile.in -exec touch -d "@$((t + 30))" {} +
}

# Debian's hardening flags. _FORTIFY_SOURCE's checked calls live in MinGW's libssp, linked statically.
export CFLAGS="-O2 -fstack-protector-strong -Wformat -Werror=format-security"
export CXXFLAGS="$CFLAGS"
export CPPFLAGS="-D_FORTIFY_SOURCE=2 -I$prefix/include"
export LDFLAGS="-L$prefix/lib -static"
export LIBS="-lssp"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
unset PKG_CONFIG_SYSROOT_DIR
autotoolsHost=(--host="$triple" --prefix="$prefix" --enable-static --disable-shared)
cmakeCross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_C_FLAGS_RELEASE=$CPPFLAGS" "-DCMAKE_CXX_FLAGS_RELEASE=$CPPFLAGS"
  "-DCMAKE_EXE_LINKER_FLAGS=-static -lssp")

# step NAME COMMAND...: runs a build step with its output in the package's log.
step() {
  local name="$1"
  shift
  if ! "$@" >>"$logs/build-$name.log" 2>&1; then
    echo "windows-deps: $name failed; the end of $logs/build-$name.log:" >&2
    tail -n 40 "$logs/build-$name.log" >&2
    exit 1
  fi
}

rm -rf "$prefix" "$work/build"
mkdir -p "$prefix" "$work/build"

build_zlib() {
  local b="$work/build/zlib"
  cp -a "${srcOf[zlib]}" "$b"
  (cd "$b" && CHOST="$triple" CC="$cc" CFLAGS="$CFLAGS $CPPFLAGS" step zlib ./configure --static --prefix="$prefix")
  step zlib make -C "$b" -j"$jobs" install
}

build_cmake() {  # build_cmake NAME SOURCE [cmake options...]
  local name="$1" src="$2"
  shift 2
  step "$name" cmake -S "$src" -B "$work/build/$name" "${cmakeCross[@]}" "$@"
  step "$name" cmake --build "$work/build/$name" -j "$jobs"
  step "$name" cmake --install "$work/build/$name"
}

# pixman and Cairo each in two steps, so that Cairo's long configure (it reads only pixman's pkg-config file and
# headers) runs while pixman compiles.
configure_pixman() {
  local src="${srcOf[pixman]}" b="$work/build/pixman"
  settle_autotools "$src"
  mkdir -p "$b"
  (cd "$b" && step pixman "$src/configure" "${autotoolsHost[@]}" --disable-gtk --disable-libpng --disable-openmp \
    --disable-timers --disable-loongson-mmi --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt)
  step pixman make -C "$b/pixman" install-libpixmanincludeHEADERS
  step pixman make -C "$b" install-pkgconfigDATA
}
build_pixman() {
  # The library only: pixman's tests and demos are most of its build.
  step pixman make -C "$work/build/pixman/pixman" -j"$jobs" install
}

configure_cairo() {
  local src="${srcOf[cairo]}" b="$work/build/cairo"
  settle_autotools "$src"
  mkdir -p "$b"
  # Image surfaces, FreeType fonts and PNG: what vg draws with. No X, no Win32 surfaces (frames are blitted from a DIB
  # by the window layer), no PDF/PS/SVG, no fontconfig. Cairo 1.16 opens files through its UTF-16 converter on
  # Windows but declares it only for the Win32 font backend.
  (cd "$b" && CPPFLAGS="$CPPFLAGS -DCAIRO_HAS_UTF8_TO_UTF16=1" step cairo "$src/configure" "${autotoolsHost[@]}" \
    --enable-ft --enable-png --disable-fc --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xcb-shm \
    --disable-win32 --disable-win32-font --disable-quartz --disable-gl --disable-glesv2 --disable-egl --disable-glx \
    --disable-wgl --disable-script --disable-ps --disable-pdf --disable-svg --disable-tee --disable-xml \
    --disable-interpreter --disable-trace --disable-symbol-lookup --disable-valgrind --disable-gobject \
    --disable-full-testing --disable-gtk-doc --disable-test-surfaces)
}
build_cairo() {
  step cairo make -C "$work/build/cairo/src" -j"$jobs" install
}

# A static-only prefix: what a library needs privately is what its users link, so the pkg-config files say so.
flatten_pkgconfig() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    awk '
      /^Libs\.private:/ { sub(/^Libs\.private:[ \t]*/, ""); libsPrivate = libsPrivate " " $0; next }
      /^Requires\.private:/ { sub(/^Requires\.private:[ \t]*/, ""); reqPrivate = reqPrivate " " $0; next }
      { lines[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^Libs:/) { line = line libsPrivate; if (line !~ /-lssp/) line = line " -lssp" }
          if (line ~ /^Requires:/) { line = line reqPrivate; hadRequires = 1 }
          print line
        }
        if (!hadRequires && reqPrivate != "") print "Requires:" reqPrivate
      }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  done
}

declare -A srcOf
for pin in "${pins[@]}"; do
  echo "windows-deps: fetching $pin"
  srcOf[${pin%%=*}]="$(fetch "$pin")"
done

# The packages build side by side (each configure script runs on one core, so they overlap well). libpng and
# FreeType start once zlib is installed, Cairo's configure once they and pixman's headers are, its build once pixman
# is built.
build_libpng() {
  build_cmake libpng "${srcOf[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=ON -Dld-version-script=OFF -DSKIP_INSTALL_PROGRAMS=ON
}
build_libjpeg() {
  build_cmake libjpeg-turbo "${srcOf[libjpeg-turbo]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
}
build_freetype() {
  # Compressed fonts through the zlib built here (as Debian builds it), not FreeType's own copy of zlib.
  build_cmake freetype "${srcOf[freetype]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_googletest() {
  build_cmake googletest "${srcOf[googletest]}" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}
build_benchmark() {
  # Debian gives the version on the command line in place of the git tag the build would read.
  local version
  version="$(printf '%s\n' "${pins[@]}" | sed -n 's/^benchmark=\([^-]*\)-.*/\1/p')"
  build_cmake benchmark "${srcOf[benchmark]}" -DGIT_VERSION="$version" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON \
    -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_LTO=OFF
}

# in_background NAME FUNCTION: runs a build step as a job; its pid goes to pidOf[NAME].
declare -A pidOf
in_background() {
  echo "windows-deps: $1"
  "$2" &
  pidOf[$1]=$!
}
# await NAME...: waits for those jobs; stops the whole build when one failed.
await() {
  local name
  for name in "$@"; do
    wait "${pidOf[$name]}" || { echo "windows-deps: $name failed" >&2; exit 1; }
  done
}
trap 'jobs -p | xargs -r kill 2>/dev/null' EXIT

in_background zlib build_zlib
in_background pixman-configure configure_pixman
in_background libjpeg-turbo build_libjpeg
in_background googletest build_googletest
in_background benchmark build_benchmark
await zlib
in_background libpng1.6 build_libpng
in_background freetype build_freetype
await pixman-configure
in_background pixman build_pixman
await libpng1.6 freetype
in_background cairo-configure configure_cairo
await cairo-configure pixman
in_background cairo build_cairo
await cairo libjpeg-turbo googletest benchmark
trap - EXIT

flatten_pkgconfig
rm -rf "$prefix/share/doc" "$prefix/share/man" "$prefix/bin"

printf '%s\n' "${pins[@]}" >"$prefix/.complete"
echo "windows-deps: done in $((SECONDS - started)) s: $prefix"

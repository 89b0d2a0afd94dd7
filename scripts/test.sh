#!/usr/bin/env bash
# The test command: installs what the build needs, builds everything, runs every test, builds the Release type, then
# runs the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the integration tests under
# ThreadSanitizer; then builds the Windows tree (cross-compiled) and runs its tests under Wine. Warnings are errors in
# every build here (KV_WARNINGS_AS_ERRORS; off by default for others).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's wall time goes to the log, so that CI's time can be read stage by stage.
stageStart=$SECONDS
stage() {
  echo "=== test.sh: $1 (the stage before took $((SECONDS - stageStart)) s; $SECONDS s so far)"
  stageStart=$SECONDS
}

stage "installing the packages"
bash scripts/install-deps.sh --hosts
jobs=$(nproc)

# The Windows libraries (built once per machine, found in the cache afterwards) are built beside the Linux stages at
# the lowest priority: their configure scripts run on one core each and fill what the Linux tests leave idle.
mkdir -p build
setsid nice -n 19 bash scripts/windows-deps.sh --jobs "$jobs" >build/windows-deps.log 2>&1 &
windowsDeps=$!
trap 'kill -- -"$windowsDeps" 2>/dev/null || true' EXIT

stage "Linux build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

# --- The Release build type, as packagers and users build it (-O3): the deliverables and the tools must build there
# too, warning-free (the tests and benchmarks are built above and below; leaving them out here keeps CI's time).
stage "Release (-O3) build"
cmake -S . -B build/release-o3 -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_WARNINGS_AS_ERRORS=ON -DKV_BUILD_TESTS=OFF \
  -DKV_BUILD_BENCH=OFF
cmake --build build/release-o3 -j "$jobs"

stage "AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=address,undefined -DKV_BUILD_BENCH=OFF \
  -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# --- Fuzz targets (state chunk, work-log text, album link block, report logo): a short run of each under ASan and
# UBSan.
# scripts/fuzz.sh [seconds] runs them longer.
stage "fuzz targets"
bash scripts/fuzz.sh 20

# --- ThreadSanitizer: the integration tests load both deliverables and call them from several threads at once
# (instances created concurrently, audio beside state saves and parameter edits, the wrappers' own idle threads).
stage "ThreadSanitizer build and integration tests"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=thread -DKV_BUILD_BENCH=OFF \
  -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/tsan -j "$jobs" --target integration_tests korvelin_vst3 korvelin_clap
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L integration

# --- Windows: the deliverables and the tests cross-built with MinGW-w64 (the libraries from Debian's source packages,
# built once per machine and cached), the tests run under Wine: the unit tests, the Windows platform layer with real
# windows, files and environment, the DLLs' import and export tables, and the Windows deliverables in a Win32 host.
stage "Windows libraries (waiting for their build)"
if ! wait "$windowsDeps"; then
  cat build/windows-deps.log
  exit 1
fi
tail -n 1 build/windows-deps.log
stage "Windows build"
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WARNINGS_AS_ERRORS=ON
cmake --build build/windows -j "$jobs"
stage "Windows tests under Wine"
ctest --test-dir build/windows --output-on-failure -j "$jobs"
stage "done"

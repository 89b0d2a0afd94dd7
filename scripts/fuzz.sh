#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each one
# for a while on a corpus that starts from valid inputs (written here, and the picture files in fuzz/seeds), with a
# dictionary of its format's tokens (fuzz/dictionaries). Inputs may grow to 256 KiB, and long seeds (thousands of
# rows, fields of many kilobytes) start the texts there.
# Usage: scripts/fuzz.sh [seconds per target, default 300]
#   KV_FUZZ_BUILD=dir  build folder (default build/fuzz); the corpus grows in dir/fuzz-corpus between runs and
#                      failing inputs land in dir/fuzz-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C  # ${#text} counts bytes
seconds=${1:-300}
build=${KV_FUZZ_BUILD:-build/fuzz}
targets=(fuzz_state_chunk fuzz_work_log_text fuzz_album_link fuzz_report_logo)
declare -A dictionary=([fuzz_state_chunk]=state_chunk [fuzz_work_log_text]=work_log_text
  [fuzz_album_link]=album_link [fuzz_report_logo]=report_logo)
max_len=262144

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_FUZZ=ON \
  -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF -DKV_SANITIZE=address,undefined -DKV_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$build" --target kv_fuzz -j "$(nproc)"

# --- seed inputs
seeds=$build/fuzz-seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_state_chunk,fuzz_work_log_text,fuzz_album_link}
cp -r fuzz/seeds/fuzz_report_logo "$seeds/"

le32() {
  local v=$(($1 & 0xFFFFFFFF))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))"
}
str() { le32 "${#1}"; printf '%s' "$1"; }
f64() { printf "$1"; }  # eight little-endian bytes given as \x escapes
zero64='\x00\x00\x00\x00\x00\x00\x00\x00'
one64='\x00\x00\x00\x00\x00\x00\xf0\x3f'
fifty64='\x00\x00\x00\x00\x00\x00\x49\x40'
hour64='\x00\x00\x00\x00\x00\x20\xac\x40'

log=$'KORVELIN-LOG\t1\nE\tab12cd34-1750000000-0\tAnn\t1750000000.000\t1750003600.000\t0\t1750003600.000\tmix\tdown\nE\tab12cd34-1750003700-1\tBo\\\\b\t1750003700.000\t1750003710.500\t1\t1750004000.000\t\n'
album=$'ALBUMLINK 1\n/home/me/Music/Albums/First/album.tsv\n0123456789abcdef\nSong 2\nKORVELIN-ALBUM 1\n'
album+=$'S\t0123456789abcdef\tSong 2\t100.000\t60.000\t0.000\tKORVELIN-LOG\\t1\\nE\\tx\\tAnn\\t0.000\\t5.000\\t0\\t0.000\\t\\n\n'
album+=$'S\tfedcba9876543210\tSong 10\t200.000\t0.000\t1.500\t\n'

# One state chunk: carried seconds, project name, work-log text, album block; "cut" leaves the album block out.
chunk() {
  local carried=$1 name=$2 logText=$3 albumText=$4 cut=${5:-}
  le32 1; f64 "$carried"; str "$name"; le32 1; str "$logText"; str "Ann"; str "/tmp/team.tsv"; str "/tmp/logo.png"
  le32 0; le32 840; le32 468; printf '\x00\x00\x80\x3f'
  f64 "$one64"; f64 "$zero64"; f64 "$zero64"; f64 "$fifty64"; f64 "$one64"; f64 "$one64"
  f64 "$one64"; f64 "$zero64"; f64 "$zero64"; f64 "$zero64"; f64 "$zero64"; f64 "$zero64"
  [[ -z "$cut" ]] && str "$albumText"
  return 0
}
chunk "$zero64" "" $'KORVELIN-LOG\t1\n' "" > "$seeds/fuzz_state_chunk/fresh"
chunk "$hour64" "My Song" "$log" "$album" > "$seeds/fuzz_state_chunk/full"
chunk "$hour64" "Cut" "$log" "" cut > "$seeds/fuzz_state_chunk/no_album"
# Long inputs: a log of 1,500 rows with a 60 KB comment, an album of 400 songs each with a log of its own.
long_log=$'KORVELIN-LOG\t1\n'
for ((i = 0; i < 1500; i++)); do
  long_log+=$'E\tab12cd34-'"$((1750000000 + i * 600))-$i"$'\tAnn\t'"$((1750000000 + i * 600)).000"$'\t'
  long_log+="$((1750000300 + i * 600)).250"$'\t'"$((i % 50 == 0))"$'\t1750000000.000\ttake '"$i"$'\n'
done
long_comment=$(printf 'mix \\t down %.0s' {1..5000})
long_log+=$'E\tlong\tBo\t1.000\t2.000\t0\t2.000\t'"$long_comment"$'\n'
long_album=$'ALBUMLINK 1\n/home/me/Music/Albums/Long/album.tsv\n0000000000000001\nSong 1\nKORVELIN-ALBUM 1\n'
song_log='KORVELIN-LOG\t1\nE\tx\tAnn\t0.000\t5.000\t0\t0.000\t\nE\ty\tBo\t10.000\t70.000\t1\t0.000\tc\n'
for ((i = 0; i < 400; i++)); do
  long_album+=$'S\t'"$(printf '%016x' $((i % 390)))"$'\tSong '"$i"$'\t'"$i.000"$'\t60.000\t0.000\t'"$song_log"$'\n'
done
chunk "$hour64" "Long" "$long_log" "$long_album" > "$seeds/fuzz_state_chunk/long"
printf '%s' "$log" > "$seeds/fuzz_work_log_text/log"
printf '%s' "$long_log" > "$seeds/fuzz_work_log_text/long"
printf 'E\tid\tp\t1.5e3\t  2000\t1\tnan\t\\\\\r\nE\t\t\t\t\t\t\n' > "$seeds/fuzz_work_log_text/odd_rows"
printf '%s' "$album" > "$seeds/fuzz_album_link/album"
printf '%s' "$long_album" > "$seeds/fuzz_album_link/long"
printf 'ALBUMLINK 1\n\n0123456789abcdef\nTitle\nKORVELIN-ALBUM 1\n' > "$seeds/fuzz_album_link/unlinked"
printf 'ALBUMLINK 1\nC:\\\\A\\tB\\\\t.xlsx\r\n\r\nT\r\nKORVELIN-ALBUM 2\r\nS\tx\ty\t1\t2\t3\t\tmore\r\n' \
  > "$seeds/fuzz_album_link/crlf"

# --- runs
# No single allocation may pass 512 MB: a few bytes that make a reader ask for gigabytes are a fault even where the
# system would lend the memory.
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  echo "== $target: ${seconds} s"
  log=$build/fuzz-artifacts/$target.log
  if ! "$build/fuzz/$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=10 \
    -malloc_limit_mb=512 -max_len="$max_len" -dict="fuzz/dictionaries/${dictionary[$target]}.dict" \
    -artifact_prefix="$build/fuzz-artifacts/$target-" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target FAILED (input and log in $build/fuzz-artifacts)" >&2
    exit 1
  fi
  grep -E '^#[0-9]+' "$log" | tail -n 1
done

#!/usr/bin/env bash
# Whole-process times of dpload32 against a simulated rack:
#  1. download and verify of a 1 MiB binary into one 8-bit emulator, with the rack's port
#     operation counts;
#  2. /H with a 16 MiB Intel HEX file, download only (/V0) into a Tessel III configured for
#     16 MiB, beside the same image as a binary (the download alone), so the difference is
#     the conversion; and srec_cat converting the same HEX file to binary;
#  3. download and verify of a 1 MiB binary at a real port's speed (the rack's port_ns,
#     PORT_NS=n, default 1000 ns per register access; 0 leaves this out), into one emulator
#     and into a group of four, beside the physical limit: 2 accesses per byte written and
#     16 per byte read, 18 in all (18.9 s for 1 MiB at 1,000 ns). One run each.
# Usage: bench/loader_compare.sh [BUILD_DIR]   (default build/; RUNS=n, default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-3}
port_ns=${PORT_NS:-1000}
loader="$build/loader/dpload32"
sim="$build/sim/pinbus-sim"
for tool in "$loader" "$sim"; do
  [ -x "$tool" ] || { echo "missing $tool: cmake --build $build --target dpload32 pinbus-sim" >&2; exit 1; }
done
srec_cat=$(command -v srec_cat || true)

work=$(mktemp -d "${TMPDIR:-/tmp}/loader-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# make_rack NAME CHAIN: a rack and its PINBUS configuration; PINBUS_CONFIG points at it.
make_rack() {
  "$sim" create "$work/$1" "$2" >/dev/null
  printf '[PINBUS]\nbackend = sim\nrack = %s\n' "$work/$1" >"$work/$1.conf"
  export PINBUS_CONFIG="$work/$1.conf"
}

now_ns() { date +%s%N; }

# best_ms COMMAND...: the fastest of $runs whole-process runs, in milliseconds; the
# command's output goes to last.out.
best_ms() {
  local best= start end ms
  for ((i = 0; i < runs; i++)); do
    start=$(now_ns)
    "$@" >last.out 2>&1 || { echo "failed: $*" >&2; tail -5 last.out >&2; exit 1; }
    end=$(now_ns)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}

# mib_per_s BYTES MS
mib_per_s() { awk -v b="$1" -v ms="$2" 'BEGIN { if (ms == 0) ms = 1; printf "%.1f", b / 1048576 / (ms / 1000) }'; }

echo "dpload32 whole-process times, best of $runs runs (build: $build)"
echo

# 1. 1 MiB binary, download and verify.
head -c 1048576 /dev/urandom >one.bin
make_rack rack1 "0"
ms=$(best_ms "$loader" one.bin /R1024)
"$sim" counters "$work/rack1" --reset >/dev/null
"$loader" one.bin /R1024 >/dev/null
echo "1 MiB binary, download + verify, one 8-bit emulator: $ms ms ($(mib_per_s 1048576 "$ms") MiB/s of image)"
echo "  port operations of one run:"
"$sim" counters "$work/rack1" | sed 's/^/    /'
echo

# 2. 16 MiB Intel HEX.
head -c 16777216 /dev/urandom >big.bin
if [ -z "$srec_cat" ]; then
  echo "srec_cat not found (Debian package srecord): no HEX comparison" >&2
  exit 1
fi
# Intel HEX, 16 data bytes a record, with extended linear address records.
"$srec_cat" big.bin -binary -o big.hex -intel -output_block_size=16
hex_bytes=$(stat -c %s big.hex)
make_rack rack16 "3/maxsize=12"
hex_ms=$(best_ms "$loader" big.hex /R16384 /H /V0)
cmp -s ts2ld.wrk big.bin && same="work file identical to the image" || same="WORK FILE DIFFERS"
bin_ms=$(best_ms "$loader" big.bin /R16384 /V0)
srec_ms=$(best_ms "$srec_cat" big.hex -intel -o srec.bin -binary)
cmp -s srec.bin big.bin || same="$same; SREC_CAT OUTPUT DIFFERS"

conv_ms=$((hex_ms > bin_ms ? hex_ms - bin_ms : 0))
echo "16 MiB image as Intel HEX ($((hex_bytes / 1048576)) MiB of text), Tessel III sized to 16 MiB:"
printf '  %-44s %6d ms\n' "dpload32 /H /V0 (convert + download)" "$hex_ms"
printf '  %-44s %6d ms\n' "dpload32 /V0 same image as binary (download)" "$bin_ms"
printf '  %-44s %6d ms  (%s MiB/s of image)\n' "difference: the HEX conversion" "$conv_ms" \
  "$(mib_per_s 16777216 "$conv_ms")"
printf '  %-44s %6d ms  (%s MiB/s of image)\n' "srec_cat HEX -> binary" "$srec_ms" \
  "$(mib_per_s 16777216 "$srec_ms")"
awk -v a="$hex_ms" -v c="$conv_ms" -v s="$srec_ms" 'BEGIN {
  if (s == 0) s = 1
  printf "  ratio to srec_cat: whole dpload32 run %.2f, conversion alone %.2f\n", a / s, c / s }'
echo "  $same"

# 3. At a real port's speed.
if ((port_ns > 0)); then
  echo
  limit_ms=$(awk -v ns="$port_ns" 'BEGIN { printf "%d", 1048576 * 18 * ns / 1e6 }')
  echo "1 MiB binary, download + verify (/D0) at $port_ns ns per register access;" \
    "physical limit $limit_ms ms:"
  for group in "1 0 /R1024" "4 0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000 /R256"; do
    read -r count chain size <<<"$group"
    make_rack "timed$count" "$chain"
    "$sim" set "$work/timed$count" rack "port_ns=$port_ns" >/dev/null
    start=$(now_ns)
    "$loader" one.bin "$size" "/E$count" /D0 >last.out 2>&1 || { tail -5 last.out >&2; exit 1; }
    ms=$((($(now_ns) - start) / 1000000))
    printf '  %-22s %6d ms  (%s KB/s of image, %s of the limit)\n' "$count emulator(s)" "$ms" \
      "$(awk -v ms="$ms" 'BEGIN { printf "%.1f", 1048576 / ms }')" \
      "$(awk -v l="$limit_ms" -v ms="$ms" 'BEGIN { printf "%.3f", l / ms }')"
  done
fi

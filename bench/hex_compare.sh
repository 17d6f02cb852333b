#!/usr/bin/env bash
# Times HEX-to-binary conversion as whole processes: hex_convert (convert_record, the way the
# loader converts), srec_cat and objcopy, on a 16 MiB image written as Intel HEX and as S3.
# Prints MB of HEX text per second (MB = 10^6 bytes) and how much slower the others are.
#
#   bench/hex_compare.sh [PATH_TO_hex_convert] [RUNS]
#
# Needs srec_cat (Debian package srecord) and objcopy (binutils); uses hyperfine when it is
# installed, else a timing loop.
set -euo pipefail

converter=${1:-build/bench/hex_convert}
runs=${2:-5}
size=$((16 * 1024 * 1024))

for tool in "$converter" srec_cat objcopy; do
  if ! command -v "$tool" >/dev/null; then
    echo "hex_compare: $tool not found (build hex_convert; install srecord and binutils)" >&2
    exit 1
  fi
done
converter=$(command -v "$converter")

work=$(mktemp -d "${TMPDIR:-/tmp}/hex_compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Writing a 16 MiB random image as Intel HEX and S3 ..."
head -c "$size" /dev/urandom >"$work/image.bin"
srec_cat "$work/image.bin" -binary -o "$work/image.hex" -intel
srec_cat "$work/image.bin" -binary -o "$work/image.s3" -motorola -address-length=4

# mean_seconds NAME COMMAND...: mean wall time of RUNS runs after one warm-up run.
mean_seconds() {
  local name=$1
  shift
  if command -v hyperfine >/dev/null; then
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/$name.csv" \
      --command-name "$name" -- "$(printf '%q ' "$@")" >/dev/null
    awk -F, 'NR == 2 { print $2 }' "$work/$name.csv"
  else
    "$@" >/dev/null 2>&1
    local begin end
    begin=$(date +%s.%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    awk -v b="$begin" -v e="$end" -v n="$runs" 'BEGIN { print (e - b) / n }'
  fi
}

# compare LABEL HEX_FILE SREC_CAT_FORMAT OBJCOPY_FORMAT
compare() {
  local label=$1 file=$2 srec_format=$3 objcopy_format=$4
  local text_bytes
  text_bytes=$(stat -c %s "$file")

  local ours theirs_srec theirs_objcopy
  ours=$(mean_seconds hex_convert "$converter" "$file" "$work/ours.bin" 0 "$size" 0xFF)
  theirs_srec=$(mean_seconds srec_cat srec_cat "$file" "$srec_format" -o "$work/srec_cat.bin" -binary)
  theirs_objcopy=$(mean_seconds objcopy objcopy -I "$objcopy_format" -O binary "$file" "$work/objcopy.bin")

  for other in srec_cat objcopy; do
    if ! cmp -s "$work/ours.bin" "$work/$other.bin"; then
      echo "hex_compare: hex_convert and $other disagree on $label" >&2
      exit 1
    fi
  done

  echo
  echo "$label: $(awk -v b="$text_bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }') of HEX text, mean of $runs runs"
  awk -v b="$text_bytes" -v o="$ours" -v s="$theirs_srec" -v j="$theirs_objcopy" 'BEGIN {
    printf "  %-12s %8.3f s %8.1f MB/s\n", "hex_convert", o, b / 1e6 / o
    printf "  %-12s %8.3f s %8.1f MB/s  %5.2fx the time of hex_convert\n", "srec_cat", s, b / 1e6 / s, s / o
    printf "  %-12s %8.3f s %8.1f MB/s  %5.2fx the time of hex_convert\n", "objcopy", j, b / 1e6 / j, j / o
  }'
}

compare "Intel HEX" "$work/image.hex" -intel ihex
compare "S3" "$work/image.s3" -motorola srec

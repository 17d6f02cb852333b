#!/usr/bin/env bash
# vxload as a user meets it on the console: a download that goes through, one whose verify
# finds other bytes in an emulator, one during which an emulator drops off the chain, a
# project with nothing checked, a project that is not there and a wrong command line; each
# with the words it prints and its exit status.
#
#   vxload_outcomes.sh VXLOAD SIM
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
[ $# -eq 2 ] || { echo "usage: vxload_outcomes.sh VXLOAD SIM" >&2; exit 2; }
vxload=$(realpath "$1")
sim=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/vantix-vxload-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# The program in a folder of its own, with vxloader's settings file naming port 0x278.
mkdir -p "$work/program"
cp "$vxload" "$work/program/"
printf '[HARDWARE]\nPort=632\nPortIndex=1\n' >"$work/program/ORvx3.cfg"
head -c 5000 /dev/urandom >"$work/image.bin"
cp "$root/examples/demo.hex" "$work/demo.hex"

fresh_rack() {
  rm -rf "$work/rack"
  "$sim" create "$work/rack" "0/capacity=0x10000,0/capacity=0x10000" >/dev/null
  "$sim" set "$work/rack" rack port=0x278 >/dev/null
  printf '[PINBUS]\nbackend = sim\nrack = %s\n' "$work/rack" >"$work/pinbus.conf"
}

# A project: the binary file on emulator 1, the HEX file on emulator 2; ACTIVE per file.
write_project() {
  printf '[FILES]\nFILE0=%s\nFILE1=%s\n' "$work/image.bin" "$work/demo.hex"
  printf '[FILE0]\nFILETYPE=0\nFIRSTUNIT=1\nEMULATORS=1\nACTIVE=%s\n' "$1"
  printf '[FILE1]\nFILETYPE=1\nFIRSTUNIT=2\nEMULATORS=1\nCSIZE=16384\nHEXFILL=255\nACTIVE=%s\n' "$2"
  printf '[EMULATORS]\nECOUNT=2\nEM0=65536\nEM1=65536\n'
}

# check NAME EXPECTED_STATUS PATTERN... -- ARGS: runs vxload with ARGS; its status must be
# EXPECTED_STATUS and its output (both streams) must hold every PATTERN (extended regex).
check() {
  local name=$1 expected=$2
  shift 2
  local patterns=()
  while [ "$1" != "--" ]; do patterns+=("$1"); shift; done
  shift
  local status=0
  PINBUS_CONFIG="$work/pinbus.conf" "$work/program/vxload" "$@" >"$work/out" 2>&1 || status=$?
  local ok=1
  [ "$status" = "$expected" ] || { echo "FAIL $name: exit status $status, expected $expected"; ok=0; }
  for pattern in "${patterns[@]}"; do
    grep -Eq -- "$pattern" "$work/out" || { echo "FAIL $name: no line matches: $pattern"; ok=0; }
  done
  if [ "$ok" = 1 ]; then
    echo "ok   $name"
    sed 's/^/       /' "$work/out"
  else
    sed 's/^/       | /' "$work/out"
    failures=$((failures + 1))
  fi
}

write_project 1 1 >"$work/both.vxp"
write_project 0 0 >"$work/none.vxp"

fresh_rack
check "success, verified" 0 \
  "image.bin: Success:  Verifying File Data With Emulator Contents: \[5000\]bytes$" \
  "demo.hex: Success:  Verifying File Data With Emulator Contents: \[16384\]bytes$" \
  "^ Success: 2 of 2 files downloaded and verified\.$" -- --verify "$work/both.vxp"
cmp -s -n 5000 "$work/image.bin" "$work/rack/emu1.mem" ||
  { echo "FAIL success: emulator 1 does not hold image.bin"; failures=$((failures + 1)); }

fresh_rack
"$sim" set "$work/rack" 1 corrupt=always >/dev/null
check "verify failure" 1 \
  "vxload: Data Error: Verify ERROR at: [0-9A-F]+ HEX\." \
  "^1 of 2 files downloaded and verified; FAILED: image\.bin$" -- "$work/both.vxp" --verify

fresh_rack
"$sim" set "$work/rack" 2 unplug=3 >/dev/null
check "lost bus" 1 \
  "Emulator Bus Lost" \
  "FAILED: demo\.hex" -- "$work/both.vxp"

fresh_rack
check "nothing checked" 1 \
  "vxload: One or more files must be Selected \(Checked\)\." -- "$work/none.vxp"
check "no project" 1 "vxload: cannot read the project file .*missing\.vxp" -- "$work/missing.vxp"
check "unknown option" 2 "vxload: unknown option '--fast'" "Usage: vxload" -- --fast "$work/both.vxp"
check "two projects" 2 "one project file at a time" -- "$work/both.vxp" "$work/none.vxp"
check "help" 0 "^Usage: vxload \[--verify\] PROJECT\.vxp$" "--verify" -- --help
check "version" 0 "^vxload \(Vantix [0-9.]+\)$" -- --version

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }

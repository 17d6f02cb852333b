#!/usr/bin/env bash
# vxload against the tray icon: for each project of a table, vxload downloads it into one
# rack and vxloader, started on a virtual X display with a system tray, downloads it into a
# second rack of the same make-up when its tray icon is clicked; the program is then ended
# through "E&xit Program" in the tray icon's menu. The two racks must then hold the same
# bytes in every emulator and the same size code and timing word in each.
#
#   tray_and_vxload.sh VXLOADER VXLOAD SIM
#
# SIM is the pinbus-sim of the same build. Needs xvfb-run, trayer, xdotool and xwininfo;
# exits 77 (skipped) when one is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
[ $# -eq 3 ] || { echo "usage: tray_and_vxload.sh VXLOADER VXLOAD SIM" >&2; exit 2; }
vxloader=$(realpath "$1")
vxload=$(realpath "$2")
sim=$(realpath "$3")

for tool in xvfb-run trayer xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian packages xvfb, trayer, xdotool, x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantix-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Source files every project draws on.
files="$work/Quellen mit Leerzeichen"
mkdir -p "$files"
cp "$root/examples/demo.hex" "$files/demo.hex"
head -c 6000 /dev/urandom >"$files/random.bin"
head -c 1000 /dev/urandom >"$files/short.bin"
for _ in $(seq 40); do printf 'Vantix: a binary file of text.\n'; done >"$files/text.bin"

# project NAME CHAIN VERIFY: a case with its rack chain and whether Verify is on; the
# project's sections come on standard input (without [FILES]: FILE lines are given as
# "FILEn=<name in $files>").
cases=()
project() {
  local name=$1 chain=$2 verify=$3 dir="$work/$1"
  mkdir -p "$dir"
  sed -E "s#^(FILE[0-9]+)=(.*)#\\1=$files/\\2#" >"$dir/project.vxp"
  printf '%s\n' "$chain" >"$dir/chain"
  printf '%s\n' "$verify" >"$dir/verify"
  cases+=("$name")
}

# A HEX file spread over a 16-bit and two 8-bit emulators, a binary one at an offset of a
# fourth.
project "hex-group" "1/capacity=0x10000,0/capacity=0x10000,0/capacity=0x10000,0/capacity=0x10000" 0 <<'EOF'
[FILES]
FILE0=demo.hex
FILE1=text.bin
[FILE0]
FILETYPE=1
FIRSTUNIT=1
EMULATORS=3
CSIZE=16384
HEXFILL=255
[FILE1]
FILETYPE=0
FIRSTUNIT=4
EMULATORS=1
LOADOFFSET=256
[EMULATORS]
ECOUNT=4
EM0=65536
EM1=65536
EM2=65536
EM3=65536
EOF

# Fill before, a fill limit, a part of the source, an unchecked file, and two files in
# one emulator, where the second overwrites part of the first.
project "fill-range-order" "0/capacity=0x10000,0/capacity=0x10000" 1 <<'EOF'
[FILES]
FILE0=random.bin
FILE1=short.bin
FILE2=text.bin
[FILE0]
FILETYPE=0
FIRSTUNIT=1
EMULATORS=1
LOADOFFSET=16
USEPREFILL=1
PREFILL=90
USEFORCEDSIZE=1
FORCEDSIZE=8192
SSTART=100
SEND=4999
[FILE1]
FILETYPE=0
FIRSTUNIT=1
EMULATORS=1
LOADOFFSET=512
ALWAYSFULLSIZE=1
[FILE2]
FILETYPE=0
FIRSTUNIT=2
EMULATORS=1
ACTIVE=0
[EMULATORS]
ECOUNT=2
EM0=65536
EM1=65536
EOF

# Emulators with the advanced functions: checksums, swapped bytes, arbitration, a size to
# apply first, and a binary file interleaved over two of them.
project "advanced" "3,3/mod=1" 1 <<'EOF'
[FILES]
FILE0=random.bin
FILE1=demo.hex
[FILE0]
FILETYPE=0
FIRSTUNIT=1
EMULATORS=2
ALWAYSFULLSIZE=1
[FILE1]
FILETYPE=1
FIRSTUNIT=2
EMULATORS=1
CSIZE=16384
HEXFILL=0
LOADOFFSET=32768
[EMULATORS]
ECOUNT=2
EM0=131072
EM1=131072
[ADVANCED]
ARBINDEX=2
USEARB=1
SWAPBYTES=1
CHECKSUMS=1
EOF

# The emulators' memories, which can be read while a program holds the rack.
rack_memories() {
  local rack=$1 emul=1
  while [ -f "$rack/emu$emul.mem" ]; do
    echo "emulator $emul: $(cksum <"$rack/emu$emul.mem")"
    emul=$((emul + 1))
  done
}

# What a rack holds that a download sets: each emulator's memory, size code and timing word
# (read once no program holds the rack).
rack_state() {
  local rack=$1 emul=1
  while [ -f "$rack/emu$emul.mem" ]; do
    echo "emulator $emul: $(cksum <"$rack/emu$emul.mem") size=$("$sim" get "$rack" "$emul" size 2>/dev/null || echo -) timing=$("$sim" get "$rack" "$emul" timing 2>/dev/null || echo -)"
    emul=$((emul + 1))
  done
}

# Each case: two racks, vxloader's own folder with its settings file, vxload's run.
for name in "${cases[@]}"; do
  dir="$work/$name"
  for rack in vxload tray; do
    "$sim" create "$dir/rack-$rack" "$(cat "$dir/chain")" >/dev/null
    "$sim" set "$dir/rack-$rack" rack port=0x278 >/dev/null
    printf '[PINBUS]\nbackend = sim\nrack = %s\n' "$dir/rack-$rack" >"$dir/pinbus-$rack.conf"
  done
  mkdir -p "$dir/program"
  cp "$vxloader" "$vxload" "$dir/program/"
  printf '[HARDWARE]\nPort=632\nPortIndex=1\n[ENVIRONMENT]\nAutoLast=1\nAutoSave=0\nVerify=%s\n[Project]\nLASTPROJECT=%s\n' \
    "$(cat "$dir/verify")" "$dir/project.vxp" >"$dir/program/ORvx3.cfg"
  verify=()
  [ "$(cat "$dir/verify")" = 1 ] && verify=(--verify)
  if ! PINBUS_CONFIG="$dir/pinbus-vxload.conf" TMPDIR="$work" \
       "$dir/program/vxload" "${verify[@]}" "$dir/project.vxp" >"$dir/vxload.log" 2>&1; then
    echo "tray_and_vxload: $name: vxload failed:" >&2
    cat "$dir/vxload.log" >&2
    exit 1
  fi
  rack_state "$dir/rack-vxload" >"$dir/expected"
  rack_memories "$dir/rack-vxload" >"$dir/expected-memories"
done

# Runs inside the virtual display: each case's vxloader, clicked, then ended.
cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
work=$1
shift
source "$work/tray_clicks.sh"
log() { echo "tray_and_vxload: $*"; }
start_tray
status=0
program=""
finish() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  kill "$tray" 2>/dev/null
}
trap finish EXIT

run_case() {
  local dir=$1
  PINBUS_CONFIG="$dir/pinbus-tray.conf" "$dir/program/vxloader" >"$dir/program.log" 2>&1 &
  program=$!
  local centre cx cy
  centre=$(tray_icon_centre "$program" 2>&1 >"$dir/centre") || { log "$dir: $centre"; return 1; }
  read -r cx cy <"$dir/centre"
  sleep 2
  xdotool mousemove "$cx" "$cy" click 1
  # Done when the rack holds what vxload left; the run then finishes (the port closed)
  # before the menu answers.
  local same=0
  for _ in $(seq 240); do
    if [ "$("$work/rack_memories" "$dir/rack-tray")" = "$(cat "$dir/expected-memories")" ]; then
      same=1
      break
    fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
  done
  [ "$same" = 1 ] || log "$dir: the memories did not come to hold what vxload left within two minutes"
  sleep 2
  if ! exit_from_tray_menu "$cx" "$cy" "$program"; then
    log "$dir: the program did not end on E&xit Program"
    kill "$program"
    program=""
    return 1
  fi
  program=""
  return 0
}

for dir in "$@"; do
  run_case "$dir" || status=1
done
exit $status
SESSION
chmod +x "$work/session"
cp "$root/tests/gui/tray_clicks.sh" "$work/"
{
  printf '#!/usr/bin/env bash\n'
  declare -f rack_memories
  printf 'rack_memories "$1"\n'
} >"$work/rack_memories"
chmod +x "$work/rack_memories"

dirs=()
for name in "${cases[@]}"; do dirs+=("$work/$name"); done
set +e
QT_QPA_PLATFORM=xcb TMPDIR="$work" \
  timeout 900 xvfb-run -a -s "-screen 0 1280x800x24" "$work/session" "$work" "${dirs[@]}"
session=$?
set -e

failed=0
for name in "${cases[@]}"; do
  dir="$work/$name"
  same_bytes=1
  for mem in "$dir/rack-vxload"/emu*.mem; do
    cmp -s "$mem" "$dir/rack-tray/$(basename "$mem")" || same_bytes=0
  done
  if [ "$same_bytes" = 0 ] ||
     ! diff <(cat "$dir/expected") <(rack_state "$dir/rack-tray") >"$dir/diff"; then
    echo "tray_and_vxload: $name: the racks differ (< vxload, > tray click):" >&2
    cat "$dir/diff" >&2
    echo "vxloader's output:" >&2
    tail -20 "$dir/program.log" >&2
    failed=1
  else
    echo "tray_and_vxload: $name: the racks are the same"
    sed 's/^/  vxload: /' "$dir/vxload.log"
  fi
done
[ "$session" = 0 ] || { echo "tray_and_vxload: the session failed" >&2; failed=1; }
exit $failed

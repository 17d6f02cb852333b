#!/usr/bin/env bash
# The one-click download as a person does it, on a virtual X display with a system tray:
# starts vxloader (the Linux program, or the Windows one under Wine), left-clicks its tray
# icon, waits until the rack holds the project's last file, then chooses "E&xit Program"
# from the tray icon's menu and checks that the program ended and wrote its settings file.
#
#   tray_download.sh [--wine WINE] PROGRAM SIM OUTPUT
#
# PROGRAM is vxloader (vxloader.exe with --wine), SIM the pinbus-sim of the same build. The
# rack (four emulators at port 0x278: a 16-bit Tessel II and two 8-bit ones form a group, as
# examples/demo.hex is laid out, and a fourth 8-bit one stands alone) is made with SIM; the project downloads examples/demo.hex
# over the group and a binary file to offset 0x100 of the fourth. The program, the project
# and its files lie in folders whose names hold spaces and non-ASCII letters. The memories
# are copied to OUTPUT (emu1.mem .. emu4.mem) for comparison with another build's.
# Needs xvfb-run, trayer, xdotool and xwininfo; exits 77 (skipped) when one is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

wine=""
if [ "${1:-}" = "--wine" ]; then
  wine=$2
  shift 2
fi
[ $# -eq 3 ] || { echo "usage: tray_download.sh [--wine WINE] PROGRAM SIM OUTPUT" >&2; exit 2; }
program=$(realpath "$1")
sim=$(realpath "$2")
output=$3

for tool in xvfb-run trayer xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian packages xvfb, trayer, xdotool, x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantix-tray-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A path as the program sees it: under Wine, drive Z: is the root.
native() {
  if [ -n "$wine" ]; then printf 'Z:%s' "$1" | tr / '\\'; else printf '%s' "$1"; fi
}
run_sim() {
  if [ -n "$wine" ]; then "$wine" "$sim" "$@"; else "$sim" "$@"; fi
}
eol=$'\n'
[ -n "$wine" ] && eol=$'\r\n'

rack="$work/rack"
run_sim create "$(native "$rack")" \
  "1/capacity=0x10000,0/capacity=0x10000,0/capacity=0x10000,0/capacity=0x10000" >/dev/null
run_sim set "$(native "$rack")" rack port=0x278 >/dev/null
printf '[PINBUS]%sbackend = sim%srack = %s%s' "$eol" "$eol" "$(native "$rack")" "$eol" \
  >"$work/pinbus.conf"

files="$work/Projekte für Tests"
mkdir -p "$files"
cp "$root/examples/demo.hex" "$files/demo image.hex"
for _ in $(seq 64); do printf 'Vantix: binary file on emulator 4 at offset 0x100.\n'; done |
  head -c 3584 >"$files/Überhang.bin"
{
  printf '[FILES]%sFILE0=%s%sFILE1=%s%s' "$eol" "$(native "$files/demo image.hex")" "$eol" \
    "$(native "$files/Überhang.bin")" "$eol"
  printf '[FILE0]%sFILETYPE=1%sFIRSTUNIT=1%sEMULATORS=3%sCSIZE=16384%sHEXFILL=255%s' \
    "$eol" "$eol" "$eol" "$eol" "$eol" "$eol"
  printf '[FILE1]%sFILETYPE=0%sFIRSTUNIT=4%sEMULATORS=1%sLOADOFFSET=256%s' \
    "$eol" "$eol" "$eol" "$eol" "$eol"
  printf '[EMULATORS]%sECOUNT=4%sEM0=65536%sEM1=65536%sEM2=65536%sEM3=65536%s' \
    "$eol" "$eol" "$eol" "$eol" "$eol" "$eol"
} >"$files/Zwei Dateien.vxp"

# A private copy of the program whose settings file names the rack's port (0x278, LPT2) and
# the project as the last one; no other settings, so those the program writes on leaving
# show that it did.
folder="$work/Vantix Gerät"
mkdir -p "$folder"
cp "$program" "$folder/"
# On Windows the bus library's DLL lies beside the program.
[ -n "$wine" ] && cp "$(dirname "$program")/pbus32.dll" "$folder/"
copy="$folder/$(basename "$program")"
settings="$folder/ORvx3.cfg"
printf '[HARDWARE]%sPort=632%sPortIndex=1%s[ENVIRONMENT]%sAutoLast=1%s[Project]%sLASTPROJECT=%s%s' \
  "$eol" "$eol" "$eol" "$eol" "$eol" "$eol" "$(native "$files/Zwei Dateien.vxp")" "$eol" \
  >"$settings"

# Runs inside the virtual display.
cat >"$work/session" <<'SESSION'
#!/usr/bin/env bash
set -u
work=$1
shift
source "$work/tray_clicks.sh"
log() { echo "tray_download: $*"; }
start_tray
"$@" >"$work/program.log" 2>&1 &
program=$!
status=1
finish() {
  kill "$program" 2>/dev/null
  kill "$tray" 2>/dev/null
  exit $status
}
trap finish EXIT

centre=$(tray_icon_centre "$program" 2>&1 >"$work/centre") || { log "$centre"; exit; }
log "$centre"
read -r cx cy <"$work/centre"
# Give the program a moment to settle after showing the icon (start-up checks of the port).
sleep 2
xdotool mousemove "$cx" "$cy" click 1

# Done when the last file's bytes stand at 0x100 of emulator 4.
done=0
for _ in $(seq 240); do
  if cmp -s -n "$(stat -c %s "$work/expected-tail")" -i 256:0 "$work/rack/emu4.mem" \
       "$work/expected-tail"; then
    done=1
    break
  fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.5
done
[ "$done" = 1 ] || { log "the download did not reach emulator 4 within two minutes"; exit; }
log "the download reached emulator 4"
# The program finishes the run (closing the port) before its menu answers.
sleep 2

if ! exit_from_tray_menu "$cx" "$cy" "$program"; then
  log "the program did not end on E&xit Program"
  exit
fi
wait "$program"
code=$?
[ "$code" = 0 ] || { log "the program ended with status $code"; exit; }
status=0
SESSION
chmod +x "$work/session"
cp "$root/tests/gui/tray_clicks.sh" "$work/"
cp "$files/Überhang.bin" "$work/expected-tail"

before=$(cksum <"$settings")
run=("$copy")
[ -n "$wine" ] && run=("$wine" "$copy")
set +e
PINBUS_CONFIG=$(native "$work/pinbus.conf") QT_QPA_PLATFORM=xcb TMPDIR="$work" \
  timeout 300 xvfb-run -a -s "-screen 0 1280x800x24" "$work/session" "$work" "${run[@]}"
status=$?
set -e
if [ $status -ne 0 ]; then
  echo "tray_download: the program's output:" >&2
  tr -d '\r' <"$work/program.log" | tail -40 >&2
  exit 1
fi

# E&xit Program wrote the settings beside the program.
[ "$(cksum <"$settings")" != "$before" ] || { echo "tray_download: $settings was not written" >&2; exit 1; }
grep -q '^\[Windows\]' "$settings" || { echo "tray_download: $settings lacks [Windows]" >&2; exit 1; }

mkdir -p "$output"
for emul in 1 2 3 4; do cp "$rack/emu$emul.mem" "$output/"; done
echo "tray_download: downloaded by a tray click; the settings file was written on E&xit Program"

# What the tray tests do with a program's tray icon on a virtual X display with trayer, as a
# person does: find the icon, click it, and choose "E&xit Program" from its menu. Sourced by
# the session scripts of tray_download.sh and console/tray_and_vxload.sh.

# Starts trayer, the system tray the program's icon goes into, and sets `tray` to its process
# id.
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 &
  tray=$!
  sleep 1
}

# The centre of the program's tray icon as "X Y": the first window of icon size inside
# trayer's panel, waited for up to a minute while the program with process id $1 runs.
# Fails (after saying why on standard error) when none shows.
tray_icon_centre() {
  local program=$1 icon="" panel w h x y
  for _ in $(seq 120); do
    panel=$(xdotool search --classname '^panel$' 2>/dev/null | head -1)
    if [ -n "$panel" ]; then
      icon=$(xwininfo -tree -id "$panel" |
             grep -E ' (1[6-9]|[2-9][0-9])x(1[6-9]|[2-9][0-9])\+-?[0-9]+\+-?[0-9]+ +\+[0-9]+\+[0-9]+$' |
             head -1 || true)
    fi
    [ -n "$icon" ] && break
    kill -0 "$program" 2>/dev/null || { echo "the program ended before its tray icon showed" >&2; return 1; }
    sleep 0.5
  done
  [ -n "$icon" ] || { echo "no tray icon within a minute" >&2; return 1; }
  read -r w h x y < <(sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' <<<"$icon")
  echo "tray icon ${w}x${h} at ${x},${y}" >&2
  echo "$((x + w / 2)) $((y + h / 2))"
}

# "E&xit Program" from the tray icon's menu at X Y: a right click opens it, x chooses it;
# tried three times. True when the program with process id $3 has ended.
exit_from_tray_menu() {
  local cx=$1 cy=$2 program=$3
  for _ in 1 2 3; do
    xdotool mousemove "$cx" "$cy" click 3
    sleep 1.5
    xdotool key x
    for _ in $(seq 20); do
      kill -0 "$program" 2>/dev/null || return 0
      sleep 0.5
    done
  done
  ! kill -0 "$program" 2>/dev/null
}

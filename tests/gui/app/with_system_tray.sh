#!/usr/bin/env bash
# Runs a test program on a virtual X display that has a system tray: xvfb-run with trayer.
# Exits 77 (skipped) when either is missing.
set -u
for tool in xvfb-run trayer; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian packages xvfb and trayer)"
    exit 77
  fi
done
session=$(mktemp)
trap 'rm -f "$session"' EXIT
cat >"$session" <<'SESSION'
#!/usr/bin/env bash
trayer --edge top --align right --widthtype request --height 24 &
tray=$!
# The test waits for the tray itself (QTRY), but trayer must have started first.
sleep 1
QT_QPA_PLATFORM=xcb VANTIX_EXPECT_SYSTEM_TRAY=1 "$@"
status=$?
kill "$tray" 2>/dev/null
exit $status
SESSION
chmod +x "$session"
exec xvfb-run -a -s "-screen 0 1024x768x24" "$session" "$@"

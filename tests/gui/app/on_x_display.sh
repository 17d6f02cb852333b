#!/usr/bin/env bash
# Runs a test program on a virtual X display (xvfb-run, the xcb platform), where Qt takes
# the desktop's key bindings: a line edit there claims Ctrl+E as "end of line", as on a
# user's desktop. Exits 77 (skipped) when xvfb-run is missing.
set -u
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (Debian package xvfb)"
  exit 77
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"

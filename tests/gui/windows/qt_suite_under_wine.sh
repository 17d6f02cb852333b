#!/bin/sh
# Runs a Qt Test suite built for Windows under Wine and prints its report. Without a console
# window (Wine run from a pipe) Qt Test sends a report meant for standard output to the
# debugger instead, so the report goes to a file, shown here afterwards.
#   qt_suite_under_wine.sh <wine> <suite.exe> [arguments...]
# Wine keeps the host's QT_* variables from Windows programs and hands them WINEQT_* as QT_*
# instead, so the platform the suite is to run on (QT_QPA_PLATFORM) is passed on that way.
if [ -n "${QT_QPA_PLATFORM:-}" ]; then
  WINEQT_QPA_PLATFORM=$QT_QPA_PLATFORM
  export WINEQT_QPA_PLATFORM
fi
wine=$1
suite=$2
shift 2
report=$(mktemp "${TMPDIR:-/tmp}/qt-suite-XXXXXX")
"$wine" "$suite" -o "$report,txt" "$@"
status=$?
tr -d '\r' <"$report"
rm -f "$report"
exit $status

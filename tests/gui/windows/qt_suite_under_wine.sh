#!/bin/sh
# Runs a Qt Test suite built for Windows under Wine and prints its report. Without a console
# window (Wine run from a pipe) Qt Test sends a report meant for standard output to the
# debugger instead, so the report goes to a file, shown here afterwards.
#   qt_suite_under_wine.sh <wine> <suite.exe> [arguments...]
wine=$1
suite=$2
shift 2
report=$(mktemp "${TMPDIR:-/tmp}/qt-suite-XXXXXX")
"$wine" "$suite" -o "$report,txt" "$@"
status=$?
tr -d '\r' <"$report"
rm -f "$report"
exit $status

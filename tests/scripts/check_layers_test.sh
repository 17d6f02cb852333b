#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: the untouched copy passes; an upward include
# planted by its path, one planted by a bare file name, and an include folder a CMake file
# exports behind the script's back each make it fail, naming the file, the line and the
# rule.
set -euo pipefail
tree=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh copy of what the script reads (not the build folders inside the tree).
copy_tree() {
  rm -rf "$work/tree"
  mkdir "$work/tree"
  local d
  for d in CMakeLists.txt cmake scripts port_interface portable hexcheck sim pinbus loader \
           selftest gui; do
    [ -e "$tree/$d" ] && cp -R "$tree/$d" "$work/tree/"
  done
}
# Appends a line to a file of the copy and prints "file:line" of it.
plant() {
  echo "$2" >>"$work/tree/$1"
  echo "$1:$(wc -l <"$work/tree/$1")"
}
check() { (cd "$work/tree" && bash scripts/check-layers --find) >"$work/out" 2>&1; }

copy_tree
check || fail "the untouched tree fails: $(cat "$work/out")"
grep -q '^layers: ok' "$work/out" || fail "the untouched tree says: $(cat "$work/out")"

# file | planted line | the file it reaches | what the script must say about it
cases='
sim/model/sim_port.cpp|#include "pinbus/driverx/device.h"|pinbus/driverx/device.h|includes pinbus/driverx/device.h (sim may not include pinbus)
pinbus/hexlib.cpp|#include "gui/model/transfer_range.h"|gui/model/transfer_range.h|includes gui/model/transfer_range.h (pinbus may not include gui/model)
selftest/size_probe.cpp|#include "loader/options.h"|loader/options.h|includes loader/options.h (selftest may not include loader)
gui/model/transfer_range.cpp|#include "../../selftest/memory_test.h"|selftest/memory_test.h|includes ../../selftest/memory_test.h, found as selftest/memory_test.h (gui/model may not include selftest)
gui/workbench/app_state.h|#include "gui/app/main_window.h"|gui/app/main_window.h|includes gui/app/main_window.h (gui/workbench may not include gui/app)
selftest/self_test.cpp|#include "usage_exit.h"|loader/usage_exit.h|includes usage_exit.h, found only as loader/usage_exit.h, outside the include folders of selftest (selftest may not include loader)
sim/rack/chain.cpp|#include "backends.h"|pinbus/driverx/backends.h|includes backends.h, found only as pinbus/driverx/backends.h, outside the include folders of sim (sim may not include pinbus)
'
while IFS='|' read -r file line reached said; do
  [ -n "$file" ] || continue
  copy_tree
  for f in "$file" "$reached"; do
    [ -f "$work/tree/$f" ] || fail "$f is not in the tree any more: choose another file"
  done
  at=$(plant "$file" "$line")
  if check; then fail "$at: '$line' passed: $(cat "$work/out")"; fi
  grep -qxF "$at: $said" "$work/out" || fail "for '$line' in $file it says: $(cat "$work/out")"
  [ "$(grep -c ': includes ' "$work/out")" = 1 ] || fail "more than the planted line: $(cat "$work/out")"
done <<<"$cases"

# A target that exports its own folder again makes bare names of the loader reachable: the
# CMake file is named, and so is the include that relies on it.
copy_tree
echo 'target_include_directories(xt3ld PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})' \
  >>"$work/tree/loader/CMakeLists.txt"
at=$(plant selftest/memory_test.cpp '#include "options.h"')
if check; then fail "an exported loader folder passed: $(cat "$work/out")"; fi
grep -qxF "loader/CMakeLists.txt: adds the include folder loader, which the include folders of scripts/check-layers do not list" \
  "$work/out" || fail "the export is not named: $(cat "$work/out")"
grep -qF "$at: includes options.h, found only as loader/options.h" "$work/out" ||
  fail "the bare include is not named: $(cat "$work/out")"

# A source folder that no layer covers is not skipped silently.
copy_tree
mkdir -p "$work/tree/gui/wizard"
echo '#include "gui/app/main_window.h"' >"$work/tree/gui/wizard/wizard.cpp"
if check; then fail "a file in no layer passed: $(cat "$work/out")"; fi
grep -qxF "gui/wizard/wizard.cpp: lies in no layer of scripts/check-layers" "$work/out" ||
  fail "the file in no layer is not named: $(cat "$work/out")"
echo "check-layers: ok"

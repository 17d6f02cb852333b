#!/usr/bin/env bash
# scripts/qt-mingw64 with small stand-in archives: an archive whose SHA-256 is not the one
# expected is refused and nothing is unpacked; the sum named for it lets it in; an unpacked
# prefix is used as it is; an archive kept in the cache is checked against the sum written
# beside it. (The build from Debian's sources is not run here: it takes an hour.)
set -euo pipefail
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/qt-mingw64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A stand-in Qt prefix, packed as the real archive is.
mkdir -p "$work/src/qt6-mingw64/lib/cmake/Qt6"
echo "# stand-in" >"$work/src/qt6-mingw64/lib/cmake/Qt6/Qt6Config.cmake"
tar -C "$work/src" -cJf "$work/stand-in.tar.xz" qt6-mingw64
sum=$(sha256sum "$work/stand-in.tar.xz" | cut -d' ' -f1)

# Not the archive the project knows: refused.
if VANTIX_QT_MINGW64_ARCHIVE=$work/stand-in.tar.xz bash "$script" "$work/a" 2>"$work/err"; then
  fail "an archive with an unknown sum was taken"
fi
grep -q "has SHA-256 $sum" "$work/err" || fail "the refusal does not give the sum: $(cat "$work/err")"
[ ! -e "$work/a/qt6-mingw64" ] || fail "a refused archive was unpacked"

# Its sum named: unpacked, and the prefix printed last.
out=$(VANTIX_QT_MINGW64_SHA256=$sum VANTIX_QT_MINGW64_ARCHIVE=$work/stand-in.tar.xz \
  bash "$script" "$work/a" 2>/dev/null)
[ "$out" = "$work/a/qt6-mingw64" ] || fail "printed '$out'"
[ -f "$work/a/qt6-mingw64/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "not unpacked"

# Unpacked already: used as it is, no archive needed.
out=$(bash "$script" "$work/a" 2>"$work/err")
[ "$out" = "$work/a/qt6-mingw64" ] || fail "printed '$out'"
grep -q "using" "$work/err" || fail "not reused: $(cat "$work/err")"

# Kept in the cache with its sum beside it (as after a build from the sources).
mkdir -p "$work/b"
cp "$work/stand-in.tar.xz" "$work/b/qt6.4.2-mingw64-static.tar.xz"
(cd "$work/b" && sha256sum qt6.4.2-mingw64-static.tar.xz >qt6.4.2-mingw64-static.tar.xz.sha256)
out=$(bash "$script" "$work/b" 2>/dev/null)
[ "$out" = "$work/b/qt6-mingw64" ] || fail "cached archive: printed '$out'"
# A cached archive changed since its sum was written: refused.
mkdir -p "$work/c"
cp "$work/b/qt6.4.2-mingw64-static.tar.xz.sha256" "$work/c/"
echo tampered | xz >"$work/c/qt6.4.2-mingw64-static.tar.xz"
if bash "$script" "$work/c" 2>/dev/null; then fail "a changed cached archive was taken"; fi
echo "qt-mingw64: ok"

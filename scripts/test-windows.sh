#!/usr/bin/env bash
# Builds the operating-system layer (src/platform/os, its Windows sources) and its checks for
# Windows with MinGW-w64, statically, and runs them under Wine. Fails when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=x86_64-w64-mingw32-g++-posix
WINE=/usr/lib/wine/wine64
OUT=build/windows
mkdir -p "$OUT"
"$CXX" -std=c++20 -O1 -Wall -Wextra -static -Isrc \
  src/platform/os/win32/*.cpp tests/os/os_layer_test.cpp -lws2_32 -o "$OUT/os_layer_test.exe"

# A prefix of its own for each run: nothing of an earlier run, nothing of the user's.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/teravo-wine.XXXXXX")
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all "$WINE" "$OUT/os_layer_test.exe"

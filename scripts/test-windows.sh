#!/usr/bin/env bash
# Builds the operating-system layer (src/platform/os, its Windows sources) and its checks for
# Windows with MinGW-w64, statically, and runs them under Wine. Fails when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=x86_64-w64-mingw32-g++-posix
WINE=/usr/lib/wine/wine64
OUT=build/windows
rm -rf "$OUT"
mkdir -p "$OUT/obj"
# One compiler per core: the sources are small, each takes a second or two of the compiler's start.
export CXX OUT
printf '%s\n' src/platform/os/win32/*.cpp tests/os/os_layer_test.cpp |
  xargs -P "$(nproc)" -I{} sh -c '"$CXX" -std=c++20 -O1 -Wall -Wextra -Isrc -c "$1" -o "$OUT/obj/$(basename "$1" .cpp).o"' sh {}
"$CXX" -static "$OUT"/obj/*.o -lws2_32 -o "$OUT/os_layer_test.exe"

# A prefix of its own for each run: nothing of an earlier run, nothing of the user's. Without the
# 32-bit Wine the prefix's first setup says it cannot open syswow64\rundll32.exe: harmless here.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/teravo-wine.XXXXXX")
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all "$WINE" "$OUT/os_layer_test.exe"

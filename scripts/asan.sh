#!/usr/bin/env bash
# By hand, not in CI: builds the program and its tests with AddressSanitizer into build-asan/ and
# walks every window of the program under it (tst_every_window) against SQLite and Firebird. Exit code 0 and no report from
# AddressSanitizer mean that no window touched freed or foreign memory.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTERAVO_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build build-asan -j"$(nproc)" --target tests_mainform

# A test server already named in the environment is used; otherwise one is started for the walk.
if [ -z "${TERAVO_TEST_FIREBIRD:-}" ]; then
  source ./scripts/firebird-test-server.sh
  trap stop_firebird_server EXIT
fi
cd build-asan
# Qt's own libraries leak small amounts at exit by design; leaks are not what this walk looks for.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 QT_QPA_PLATFORM=offscreen ./tests/tests_mainform tst_every_window

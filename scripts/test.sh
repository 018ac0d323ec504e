#!/usr/bin/env bash
# Installs, builds, starts a private Firebird server and runs every test against SQLite and Firebird.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# No source outside src/platform/os/ calls on one operating system's headers.
./scripts/check-os-headers.sh
# CI only runs the tests: it builds no benchmarks.
if [ "${CI:-}" = "true" ]; then
  TERAVO_BENCHMARKS=OFF ./scripts/build.sh
else
  ./scripts/build.sh
fi

# The operating-system layer built for Windows, its checks run under Wine.
./scripts/test-windows.sh

source ./scripts/firebird-test-server.sh
stop_server() {
  stop_firebird_server
  if [ -n "${TESTS_TMPDIR:-}" ]; then rm -rf "$TESTS_TMPDIR"; fi
}
trap stop_server EXIT

# The suites' temporary files (their SQLite databases first) go to memory where the machine has a
# memory file system with room to spare (a container's may have only 64 MB): the embedded database
# waits for the disk at every commit, and nothing of a test's files outlives the run.
TESTS_TMPDIR=""
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 2097152 ]; then
  TESTS_TMPDIR=$(mktemp -d /dev/shm/teravo-tests.XXXXXX)
  export TMPDIR="$TESTS_TMPDIR"
fi

cd build
# Show that the data-layer suite runs against both storage modes, not only the embedded one.
echo "Storage modes exercised by tst_sql_datasets:"
QT_QPA_PLATFORM=offscreen ./tests/tests_platform tst_sql_datasets | grep -E '^PASS .*\((sqlite|firebird)\)' | sed -E 's/.*\((sqlite|firebird)\)/\1/' | sort | uniq -c || true

# The suites spend part of their time waiting on the test server and on files: one more suite than
# there are cores keeps the cores busy.
ctest --output-on-failure -j"$(( $(nproc) + 1 ))"

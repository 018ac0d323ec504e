#!/usr/bin/env bash
# Installs, builds, starts a private Firebird server and runs every test against SQLite and Firebird.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh

source ./scripts/firebird-test-server.sh
stop_server() {
  kill "$FB_PID" 2>/dev/null || true
  wait "$FB_PID" 2>/dev/null || true
  rm -rf "$TERAVO_TEST_FIREBIRD"
}
trap stop_server EXIT

cd build
ctest --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Installs, builds and starts Teravo on its embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/teravo "$@"

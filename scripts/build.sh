#!/usr/bin/env bash
# Configures and builds Teravo into build/ (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
# TERAVO_BENCHMARKS=OFF leaves the benchmarks out (a CI run never runs them).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTERAVO_BENCHMARKS="${TERAVO_BENCHMARKS:-ON}" >/dev/null
cmake --build build -j"$(nproc)"

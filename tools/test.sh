#!/usr/bin/env bash
# README command (b): installs the dependencies, builds everything and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
bash tools/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

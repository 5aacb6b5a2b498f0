#!/usr/bin/env bash
# README command (b): installs the dependencies, builds everything and runs
# every test; then builds the tests of the AAX layer, its adapter and the AAX
# deliverable once more with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
bash tools/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# Only what the AAX tests need is built in the sanitizer tree.
OXLO_TARGETS="aax_tests aax_deliverable_tests aax_adapter_tests" bash tools/build.sh build-sanitizers \
    -DOXLO_SANITIZERS=address,undefined -DOXLO_LTO=OFF -DOXLO_BUILD_BENCHMARKS=OFF
ctest --test-dir build-sanitizers --output-on-failure -j "$(nproc)" -R '^aax\.|^AAXAdapter\.'

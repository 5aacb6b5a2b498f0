#!/usr/bin/env bash
# README command (b): installs the dependencies, builds everything and runs
# every test; then builds the tests of the AAX layer, its adapter, the AAX
# deliverable and the processor once more with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
# The build tree may have been configured without tests by install.sh.
bash tools/build.sh build -DOXLO_BUILD_TESTS=ON -DOXLO_BUILD_BENCHMARKS=ON
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

# Only the tests run below are built in the sanitizer tree.
OXLO_TARGETS="aax_tests aax_deliverable_tests aax_adapter_tests processor_tests" bash tools/build.sh build-sanitizers \
    -DOXLO_SANITIZERS=address,undefined -DOXLO_LTO=OFF -DOXLO_BUILD_BENCHMARKS=OFF
ctest --test-dir build-sanitizers --output-on-failure -j "$(nproc)" -R '^aax\.|^AAXAdapter\.'

# The processor's tests too: state, preset and settings readers meet hostile input there.
mkdir -p build-sanitizers/test-home
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/processor/processor_tests --gtest_brief=1

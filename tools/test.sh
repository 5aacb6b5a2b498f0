#!/usr/bin/env bash
# README command (b): installs the dependencies, builds everything and runs
# every test (the plug-in window's tests under a virtual X server); then
# builds the tests of the AAX layer, its adapter, the AAX deliverable, the
# processor, the widgets, the meters, the window, the VST3 deliverable's
# state reading, both deliverables' block sequence and the raw host once more with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them; then the
# processor's and the window's tests and the raw host with ThreadSanitizer; last the Windows x64 build and its tests under wine
# (tools/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
# The build tree may have been configured without tests by install.sh.
bash tools/build.sh build -DOXLO_BUILD_TESTS=ON -DOXLO_BUILD_BENCHMARKS=ON
# The window tests below get an X server of their own; here they skip.
env -u DISPLAY ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"

# The plug-in's own window in a real host window (VST3 and VST2), on an X
# server of its own.
bash tools/with-xvfb.sh ctest --test-dir build --output-on-failure --no-tests=error -R 'EditorWindowTest'

# Only the tests run below are built in the sanitizer tree.
OXLO_TARGETS="aax_tests aax_deliverable_tests aax_adapter_tests processor_tests widgets_tests meters_tests editor_tests vst3_stream_tests host_sequence_tests raw_host_tests" bash tools/build.sh build-sanitizers \
    -DOXLO_SANITIZERS=address,undefined -DOXLO_LTO=OFF -DOXLO_BUILD_BENCHMARKS=OFF
ctest --test-dir build-sanitizers --output-on-failure -j "$(nproc)" -R '^aax\.|^AAXAdapter\.'

# The processor's tests too: state, preset and settings readers meet hostile input there.
mkdir -p build-sanitizers/test-home
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/processor/processor_tests --gtest_brief=1

# The meters too: JUCE's image effects read past images too small for them.
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/meters/meters_tests --gtest_brief=1

# The widgets and the window: bindings, look-and-feels, settings pages and the
# editor itself (the dialog tests start an X server of their own).
for suite in widgets editor; do
    HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
        env -u DISPLAY "build-sanitizers/tests/$suite/${suite}_tests" --gtest_brief=1
done

# The VST3 deliverable, hosted inside the test binary, reading damaged states.
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/deliverables/vst3_stream_tests --gtest_brief=1

# Both deliverables, hosted inside the test binary, handed blocks of every length
# (also longer than prepared) while nothing may write outside a buffer or allocate.
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/deliverables/host_sequence_tests --gtest_brief=1

# Both deliverables made and deleted on several threads at once by the raw host.
HOME="$PWD/build-sanitizers/test-home" XDG_CONFIG_HOME="$PWD/build-sanitizers/test-home/.config" \
    build-sanitizers/tests/deliverables/raw_host_tests --gtest_brief=1

# ThreadSanitizer: the processor's tests, among them the one in which an audio thread
# runs blocks while host, message and settings threads change the processor and read
# its meters, and the one in which threads take the wrappers' message manager lock
# while the message thread runs; then the window's tests, among them the one in which
# the open window's timers run while audio and host threads change the processor; last
# the raw host, whose threads make and delete both deliverables' instances at once
# while the process tick runs, and make, scale and release VST3 views beside them.
# Only those three test binaries are built in this tree.
OXLO_TARGETS="processor_tests editor_tests raw_host_tests" bash tools/build.sh build-tsan \
    -DOXLO_SANITIZERS=thread -DOXLO_LTO=OFF -DOXLO_BUILD_BENCHMARKS=OFF
mkdir -p build-tsan/test-home
HOME="$PWD/build-tsan/test-home" XDG_CONFIG_HOME="$PWD/build-tsan/test-home/.config" TSAN_OPTIONS="halt_on_error=1" \
    build-tsan/tests/processor/processor_tests --gtest_brief=1
HOME="$PWD/build-tsan/test-home" XDG_CONFIG_HOME="$PWD/build-tsan/test-home/.config" TSAN_OPTIONS="halt_on_error=1" \
    env -u DISPLAY build-tsan/tests/editor/editor_tests --gtest_brief=1
HOME="$PWD/build-tsan/test-home" XDG_CONFIG_HOME="$PWD/build-tsan/test-home/.config" TSAN_OPTIONS="halt_on_error=1" \
    build-tsan/tests/deliverables/raw_host_tests --gtest_brief=1

# The Windows x64 deliverables, their module check and their tests under wine.
bash tools/test-windows.sh build-windows

#!/usr/bin/env bash
# Builds the Windows tree (tools/build-windows.sh) with its tests and runs them:
# the module check natively, the deliverables' tests under wine, in a fresh
# wine prefix inside the build tree, all inside one Xvfb that this script
# starts and stops.
#   tools/test-windows.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${1:-build-windows}")
# The Linux host and VST3 take part in the test of states crossing between the systems.
OXLO_TARGETS="oxlohost Oxlomaster_VST3" bash tools/build.sh "${OXLO_NATIVE_TREE:-build}"
bash tools/build-windows.sh "$build_dir" -DOXLO_BUILD_TESTS=ON

rm -rf "$build_dir/wine-prefix"

# Every wine command, wineboot included, sees the display: a prefix created
# without one has no display driver. The wine server started here is stopped
# here too.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    export WINEPREFIX="$1/wine-prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
    wineboot -i > /dev/null 2>&1
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$(nproc)" -E EditorWindowTest
    status=$?
    # The plug-in windows one at a time: a grab reads the screen, where
    # another window must not lie over them.
    ctest --test-dir "$1" --output-on-failure --no-tests=error -R EditorWindowTest || status=1
    wineserver -k
    exit $status' bash "$build_dir"

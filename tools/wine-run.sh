#!/usr/bin/env bash
# Runs a Windows program of the Windows build tree under wine:
#   tools/wine-run.sh <wine prefix> <program.exe> [arguments...]
# CTest calls it for every test there (CMAKE_CROSSCOMPILING_EMULATOR).
# DISPLAY must name a running X server (tools/test-windows.sh starts one):
# a prefix that starts without a display has no display driver, and JUCE's
# windows then fail. Program output comes with CRLF line ends; they are
# turned into LF so CTest reads test lists as on Linux.
set -euo pipefail

export WINEPREFIX=$1
shift
: "${DISPLAY:?no DISPLAY: run the Windows tests through tools/test-windows.sh}"
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
export WINEDEBUG=${WINEDEBUG:--all}

wine "$@" | tr -d '\r'

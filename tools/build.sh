#!/usr/bin/env bash
# Configures and builds one build tree: tools/build.sh <build-dir> [cmake options...]
# OXLO_TARGETS="a b" builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
cmake --build "$build_dir" ${OXLO_TARGETS:+--target $OXLO_TARGETS}

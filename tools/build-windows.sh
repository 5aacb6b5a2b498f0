#!/usr/bin/env bash
# Cross-builds the Windows x64 deliverables (and the hosts and tests that load
# them under wine) into one build tree:
#   tools/build-windows.sh <build-dir> [cmake options...]
# OXLO_TARGETS="a b" builds only those targets. The embedded pictures are
# painted by the Linux tree's artwork tool (OXLO_NATIVE_TREE, default build/),
# which is built or brought up to date first.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${1:-build-windows}")
shift || true
native_tree=${OXLO_NATIVE_TREE:-build}

export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}

toolchain="$PWD/cmake/WindowsX64.cmake"
deps="$build_dir/deps"
prefix="$deps/prefix"
mkdir -p "$deps/src"

# libpng and libjpeg as static libraries from Debian's own source packages
# (with Debian's fixes); zlib comes from libz-mingw-w64-dev.
fetch_source() {   # <source package> <folder glob>
    mkdir -p "$deps/src/$1"
    if ! compgen -G "$deps/src/$1/$2" > /dev/null; then
        # The newest version first; a mirror may lag behind the index by one.
        for version in $(apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -Vr); do
            mkdir -p "$deps/src/$1"
            (cd "$deps/src/$1" && apt-get source -qq "$1=$version" > /dev/null 2>&1) && break
            rm -rf "$deps/src/$1"
        done
    fi
    compgen -G "$deps/src/$1/$2" > /dev/null || { echo "apt-get source $1 failed (is a deb-src entry there? tools/deps.sh adds one)" >&2; exit 1; }
    compgen -G "$deps/src/$1/$2" | head -1
}

build_static() {   # <name> <source folder> [cmake options...]
    local name=$1 src=$2
    shift 2
    [ -f "$deps/$name.done" ] && return
    cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" > /dev/null
    cmake --build "$deps/build-$name" > /dev/null
    cmake --install "$deps/build-$name" > /dev/null
    touch "$deps/$name.done"
}

png_src=$(fetch_source libpng1.6 'libpng1.6-*/')
jpeg_src=$(fetch_source libjpeg-turbo 'libjpeg-turbo-*/')
build_static png "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
build_static jpeg "$jpeg_src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# JUCE's reader includes the library's internal header as well.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

# Brought up to date every time: an older tool may lack what the build asks of it.
artgen="$native_tree/tools/artgen/oxlo_artgen_artefacts/Release/oxlo_artgen"
OXLO_TARGETS=oxlo_artgen bash tools/build.sh "$native_tree"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DOXLO_WINDOWS_DEPS="$prefix" -DOXLO_NATIVE_ARTGEN="$(realpath "$artgen")" \
    -DOXLO_NATIVE_TREE="$(realpath "$native_tree")" -DOXLO_BUILD_BENCHMARKS=OFF \
    -DOXLO_LTO=OFF "$@" > /dev/null   # JUCE keeps link-time optimisation off for MinGW
cmake --build "$build_dir" ${OXLO_TARGETS:+--target $OXLO_TARGETS}

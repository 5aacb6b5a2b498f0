#!/usr/bin/env bash
# Installs everything the project needs to build, install and test on Debian 12.
# Run as root (or through sudo).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo -E bash "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive

# The Windows build compiles libpng and libjpeg from Debian's own source
# packages (tools/build-windows.sh): source entries for the same archives.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    if ! grep -q '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/oxlo-deb-src.sources
    fi
elif [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/oxlo-deb-src.list
fi

apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    build-essential g++ cmake ninja-build ccache pkg-config file patch \
    juce-modules-source juce-modules-source-data juce-tools \
    fst-dev \
    libfreetype-dev libfontconfig1-dev libasound2-dev libx11-dev libxext-dev libxtst-dev \
    libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev \
    libflac-dev libvorbis-dev \
    fontconfig fontconfig-config fonts-dejavu-core fonts-opendin fonts-comfortaa fonts-dancingscript \
    googletest libgtest-dev libbenchmark-dev \
    liblilv-dev x42-plugins \
    xvfb xauth locales \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine wine64 \
    > /dev/null

# The tests write and show numbers under the locales that hosts set for the
# whole process (a decimal comma, Turkish case rules); a fresh machine has
# only C. localedef makes them without touching the system's choice of locale.
for name in de_DE tr_TR fr_FR; do
    locale -a 2>/dev/null | grep -qix "$name.utf-\?8" || localedef -i "$name" -f UTF-8 "$name.UTF-8"
done

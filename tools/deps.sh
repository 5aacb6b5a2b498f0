#!/usr/bin/env bash
# Installs everything the project needs to build, install and test on Debian 12.
# Run as root (or through sudo).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo -E bash "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    build-essential g++ cmake ninja-build ccache pkg-config file patch \
    juce-modules-source juce-modules-source-data juce-tools \
    fst-dev \
    libfreetype-dev libfontconfig1-dev libasound2-dev libx11-dev libxext-dev \
    libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev \
    libflac-dev libvorbis-dev \
    fontconfig fontconfig-config fonts-dejavu-core fonts-opendin fonts-comfortaa fonts-dancingscript \
    googletest libgtest-dev libbenchmark-dev \
    liblilv-dev x42-plugins \
    xvfb xauth \
    > /dev/null

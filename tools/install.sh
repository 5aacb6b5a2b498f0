#!/usr/bin/env bash
# README command (a): installs the dependencies, builds the deliverables in
# Release, installs the VST3 into ~/.vst3 and the VST2 into ~/.vst, then loads
# the installed VST3 with the command-line host and shows what it found, what
# its meters show for a test tone with each meter type and its window (grabbed
# into build/window-dual.png). Then builds the
# Windows x64 deliverables and packs a zip per format.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
bash tools/build.sh build -DOXLO_BUILD_TESTS=OFF -DOXLO_BUILD_BENCHMARKS=OFF

artefacts=build/Oxlomaster_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Oxlomaster.vst3"
cp -r "$artefacts/VST3/Oxlomaster.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Oxlomaster.so" "$HOME/.vst/Oxlomaster.so"
echo "Installed $HOME/.vst3/Oxlomaster.vst3 and $HOME/.vst/Oxlomaster.so"

if [ -x build/tools/host/oxlohost ]; then
    build/tools/host/oxlohost info "$HOME/.vst3/Oxlomaster.vst3"
    echo
    build/tools/host/oxlohost meters "$HOME/.vst3/Oxlomaster.vst3" --tone 1000 --level -18 --seconds 2
    # The plug-in's own window, opened by the host on an X server of its own
    # while a tone swells through it, grabbed into a picture.
    echo
    bash tools/with-xvfb.sh build/tools/host/oxlohost editor "$HOME/.vst3/Oxlomaster.vst3" \
        --seconds 3 --view dual --picture build/window-dual.png
    echo "The window as the host showed it: build/window-dual.png"
fi

# No AAX host runs on this platform, so the AAX deliverable is not installed;
# the test AAX host loads it from the build tree and shows its registration.
aax=build/Oxlomaster_artefacts/Release/AAX/Oxlomaster.aaxplugin.so
if [ -x build/tools/aaxhost/oxloaaxhost ] && [ -f "$aax" ]; then
    build/tools/aaxhost/oxloaaxhost info "$aax"
fi

# The Windows x64 deliverables, cross-built; a zip per format.
bash tools/build-windows.sh build-windows -DOXLO_BUILD_TESTS=OFF
windows=build-windows/Oxlomaster_artefacts/Release
rm -f build-windows/Oxlomaster-*-windows-x64-*.zip
(cd "$windows/VST3" && cmake -E tar cf ../../../Oxlomaster-2.5.2-windows-x64-VST3.zip --format=zip Oxlomaster.vst3)
(cd "$windows/VST" && cmake -E tar cf ../../../Oxlomaster-2.5.2-windows-x64-VST2.zip --format=zip Oxlomaster.dll)
(cd "$windows/AAX" && cmake -E tar cf ../../../Oxlomaster-2.5.2-windows-x64-AAX.zip --format=zip Oxlomaster.aaxplugin)
echo
echo "Windows x64 deliverables:"
echo "  $windows/VST3/Oxlomaster.vst3"
echo "  $windows/VST/Oxlomaster.dll"
echo "  $windows/AAX/Oxlomaster.aaxplugin"
ls -1 build-windows/Oxlomaster-*-windows-x64-*.zip | sed 's/^/  /'

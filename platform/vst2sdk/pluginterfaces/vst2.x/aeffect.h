// VST2 interface for this platform: forwards to the clean-room headers of
// Debian's fst-dev package, which use the names the JUCE wrapper expects.
#pragma once
#include <pluginterfaces/fst/aeffect.h>

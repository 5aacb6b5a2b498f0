// VST2 interface for this platform: forwards to the clean-room headers of
// Debian's fst-dev package, which use the names the JUCE wrapper expects.
//
// fst declares VstSpeakerArrangement with an open array of speakers, while
// JUCE sizes the records it allocates (in its VST2 hosting) as if the array
// held eight, and then writes one entry per channel: with the open array a
// stereo arrangement overruns its allocation. Declaring room for eight here
// makes JUCE's sizing right. What passes between host and plug-in is the same
// either way: type, channel count, then one record per channel.
#pragma once
#define speakers speakers[8]; t_fstSpeakerProperties moreSpeakers
#include <pluginterfaces/fst/aeffect.h>
#undef speakers

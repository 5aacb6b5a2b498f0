// VST2 interface for this platform: forwards to the clean-room headers of
// Debian's fst-dev package, which use the names the JUCE wrapper expects.
//
// fst declares VstSpeakerArrangement with an open array of speakers, while
// JUCE sizes the records it allocates (in its VST2 hosting) as if the array
// held eight, and then writes one entry per channel: with the open array a
// stereo arrangement overruns its allocation. Declaring room for eight here
// makes JUCE's sizing right. What passes between host and plug-in is the same
// either way: type, channel count, then one record per channel.
//
// fst's pin record also ends at its 8-byte short label, while the record hosts
// pass has 48 spare bytes after it, and JUCE's wrapper writes a short label of
// eight characters with its terminating zero: a host laying the record out by
// fst's declaration had one byte written past it. The second macro gives the
// record its spare bytes (it turns "char shortLabel[8];" into
// "char shortLabel[8]; char future[6][8];").
#pragma once
#define speakers speakers[8]; t_fstSpeakerProperties moreSpeakers
#define shortLabel shortLabel[8]; char future[6]
#include <pluginterfaces/fst/aeffect.h>
#undef speakers
#undef shortLabel

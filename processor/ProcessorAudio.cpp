// The processor's audio side: preparation, block processing and the
// audio-path steps of construction. Until the audio path is built the blocks
// pass through unchanged (the buffers are processed in place, and the
// channel counts of input and output are always equal).

#include "processor/Processor.h"

void Processor::initPreviousFilterTypes() {}

void Processor::resetAudioPath() {}

void Processor::updateBallistics() {}

void Processor::prepareToPlay (double, int) {}

void Processor::releaseResources() {}

void Processor::reset() {}

void Processor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void Processor::processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

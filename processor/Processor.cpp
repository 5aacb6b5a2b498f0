#include "Processor.h"

Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

Processor::~Processor() = default;

const juce::String Processor::getName() const { return "Oxlomaster"; }

void Processor::prepareToPlay (double, int) {}
void Processor::releaseResources() {}
void Processor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
void Processor::processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void Processor::getStateInformation (juce::MemoryBlock&) {}
void Processor::setStateInformation (const void*, int) {}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    return in == layouts.getMainOutputChannelSet() && in.size() >= 1 && in.size() <= 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Processor();
}

/*
 * Turns a linear level into read-out text and an over flag, and a timer writes them into an inner
 * label. format converts to dB with a -160 floor, adds the needle offset for types up to Nordic
 * unless the read-out is plain, maps BBC to marks, caps the number at 999.9 and chooses the over
 * limit. timerCallback calls format only when the value, threshold or meter type differs from the
 * last formatted ones.
 */
#include "MeterReadoutLabelComponent.h"

#include "processor/NumberText.h"
#include "processor/dsp/Ballistics.h"

#include <cmath>

namespace
{
constexpr double needleOffsetDb = 3.9225;   // added to the level read-outs of the needle meter types
constexpr double floorDb = -160.0;
constexpr double highestShown = 999.9;   // dB or marks: an infinite or absurd level reads as this ceiling
constexpr double bbcOverMark = 4.0;

// BBC marks are 4 dB apart; below mark 1 the scale is squeezed, and nothing
// reads below 0.
double bbcMarks (double db)
{
    // Example: db 0 gives h = 10.7 x 0.25, about 2.675 marks. At h = 1 both branches give 1, so
    // the squeezed part joins without a step; it falls to 0 at h = -8 (about -42.7 dB), and the
    // max holds it there.
    const auto h = (db + (double) 10.7f) * 0.25;
    return h >= 1.0 ? h : std::max (h * 1.1111111640930176 - h + 0.8888888955116272, 0.0);
}
}

// The lambda keeps a reference to the atomic, so the atomic must outlive the read-out; each tick
// loads it relaxed.
MeterReadoutLabelComponent::MeterReadoutLabelComponent (const std::atomic<int>& meterType, bool plain)
    : MeterReadoutLabelComponent ([&meterType] { return meterType.load (std::memory_order_relaxed); }, plain)
{
}

MeterReadoutLabelComponent::MeterReadoutLabelComponent (std::function<int()> meterType, bool plain)
    : meterTypeSource (std::move (meterType)), plainDb (plain)
{
    setBufferedToImage (true);
    label = std::make_unique<Label_Brimvolde> ("-inf");
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x25000000));
    addAndMakeVisible (*label);
    startTimer (intervalMs);
}

MeterReadoutLabelComponent::Reading MeterReadoutLabelComponent::format (double value, int meterType,
                                                                        bool plain, double threshold)
{
    // Example: value 1.0 on VU gives 0 + 3.9225 dB, above the 0 dB limit, so it is over; on BBC
    // the same 3.9225 dB becomes about 3.66 marks, below 4.
    const auto offset = meterType <= MeterType::ppmNordic && ! plain ? needleOffsetDb : 0.0;
    auto d = value > 0.0 ? std::max (20.0 * std::log10 (value), floorDb) : floorDb;
    d += offset;

    auto n = d;
    auto decimals = 1;
    auto limit = 0.0;
    if (meterType == MeterType::rms)
    {
        limit = threshold;
    }
    else if (meterType == MeterType::ppmBbc && ! plain)
    {
        n = bbcMarks (d);
        decimals = 2;
        limit = bbcOverMark;
    }

    n = std::min (n, highestShown);
    return { n < -120.0 ? juce::String ("-inf") : NumberText::format (n, decimals), n > limit };
}

void MeterReadoutLabelComponent::setTextColours (juce::Colour normal, juce::Colour overColour)
{
    textColours[0] = normal;
    textColours[1] = overColour;
    applyColour();
}

void MeterReadoutLabelComponent::applyColour()
{
    const auto colour = textColours[over ? 1 : 0];
    if (label->findColour (juce::Label::textColourId) != colour)
        label->setColour (juce::Label::textColourId, colour);
}

void MeterReadoutLabelComponent::resized()
{
    label->setBounds (getLocalBounds());
}

void MeterReadoutLabelComponent::timerCallback()
{
    const auto value = std::isnan (shownSource) ? 0.0 : shownSource;   // a NaN would never compare equal
    const auto type = meterTypeSource();
    if (lastMeterType < 0 && value == 0.0)
        return;   // until a first signal the opening "-inf" stands, in every meter type
    if (value == lastValue && colourThreshold == lastThreshold && type == lastMeterType)
        return;

    const auto reading = format (value, type, plainDb, colourThreshold);
    label->setText (reading.text, juce::dontSendNotification);
    over = reading.over;
    applyColour();

    lastValue = value;
    lastThreshold = colourThreshold;
    lastMeterType = type;
}

/*
 * Builds the mono maker section on the shared channel-tool base. It has the MonoMakerOn switch,
 * knobs for the frequency and amount parameters, and two captions that ignore the mouse. resized
 * places the captions under the knobs according to the current layout.
 */
#include "gui/editor/MonoMakerComponent.h"

#include "processor/Processor.h"

MonoMakerComponent::MonoMakerComponent (Processor& p, const float* scale)
    : ChannelToolSection (p, scale, *p.boolParams[BoolParam::MonoMakerOn], "MONO MAKER",
                          "Click to activate/deactivate the mono maker module")
{
    wholePixelCorners = true;

    leftKnob = makeKnob (FloatParam::MonoMakerFreq, "the stereo width gets reduced below the selected frequency");
    rightKnob = makeKnob (FloatParam::MonoMakerAmountPct,
                          "reduces the width of the signal below the selected frequency, 0=stereo, 100= mono");

    // The captions let clicks pass through to whatever lies beneath them.
    for (auto* caption : { &freqCaption, &amountCaption })
    {
        caption->setEditable (false, false, false);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }

    finishConstruction ({ leftKnob.get(), rightKnob.get(), &freqCaption, &amountCaption });
}

MonoMakerComponent::~MonoMakerComponent() = default;

void MonoMakerComponent::resized()
{
    const auto view = layoutCommon ({ { 2, 0, 0 }, { 0, 0, 3 } });
    const int w = getWidth();

    // Indexed by the layout number; for example, layout 1 puts both captions at R(43), each R(22)
    // times 1.25 high and half the width.
    static constexpr int captionTop[3] = { 45, 43, 51 };
    static constexpr int captionHeight[3] = { 27, 22, 18 };
    const int k = (int) view.layout;
    const int y = R (captionTop[k]), h = (int) (R (captionHeight[k]) * 1.25);

    freqCaption.setBounds (0, y, w / 2, h);
    amountCaption.setBounds (w / 2, y, w / 2, h);
}

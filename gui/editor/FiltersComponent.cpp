/*
 * Builds the filters section of the channel tools on top of ChannelToolSection, bound to the
 * filters' on switch. It adds two slope selectors bound to the HPF and LPF type choice parameters
 * and two cutoff knobs that the base class makes. The constructor fills both selectors, creates
 * the knobs and then hands all four controls to finishConstruction. resized lets layoutCommon
 * place the shared parts and then places the two selectors according to the panel view it reports.
 */
#include "gui/editor/FiltersComponent.h"

#include "processor/Processor.h"

namespace
{
    const juce::StringArray slopeItems { "OFF", "6 dB", "12 dB", "18 dB", "24 dB" };

    void fillSelector (SuperComboBox_Param& selector, const juce::String& caption, const juce::String& tooltip)
    {
        auto& box = selector.getComboBox();
        // Item i gets ID i + 1 because a combo box keeps ID 0 for no selection, so "OFF" is ID 1
        // and "24 dB" is ID 5.
        for (int i = 0; i < slopeItems.size(); ++i)
            box.addItem (juce::translate (slopeItems[i]), i + 1);
        // Runs only after every item exists, so the bound value has an item to select.
        box.syncFromBound();
        box.setTooltip (tooltip);
        selector.setCaption (caption);
        // The selector wrapper takes no clicks itself, but its children, the combo box among them,
        // still do.
        selector.setInterceptsMouseClicks (false, true);
    }
}

FiltersComponent::FiltersComponent (Processor& p, const float* scale)
    : ChannelToolSection (p, scale, *p.boolParams[BoolParam::FilterOn], "FILTERS",
                          "Click to activate/deactivate the filters"),
      hpfSlope (*p.choiceParams[ChoiceParam::FilterHPFtype], true, false),
      lpfSlope (*p.choiceParams[ChoiceParam::FilterLPFtype], true, false)
{
    fillSelector (hpfSlope, "HPF", "sets the steepness of the HPF");
    fillSelector (lpfSlope, "LPF", "sets the steepness of the LPF");
    addAndMakeVisible (hpfSlope);
    addAndMakeVisible (lpfSlope);

    leftKnob = makeKnob (FloatParam::FilterHPF, "Cutoff frequency of the HPF");
    rightKnob = makeKnob (FloatParam::FilterLPF, "Cutoff frequency of the LPF");

    // Called last, because it takes raw pointers to both knobs and they exist only from this
    // point.
    finishConstruction ({ &hpfSlope, &lpfSlope, leftKnob.get(), rightKnob.get() });
}

FiltersComponent::~FiltersComponent() = default;

void FiltersComponent::resized()
{
    const auto view = layoutCommon ({ { 3, 0, 0 }, { 0, 0, 3 } });
    const int w = getWidth();

    switch (view.layout)
    {
        case PanelView::dual:
            // In the dual view each selector is half the width wide. The left one is shifted R(18)
            // past the left edge, and the right one starts R(18) before the middle.
            hpfSlope.setBounds (-R (18), R (46) - R (9), w / 2, R (58));
            lpfSlope.setBounds (w / 2 - R (18), R (46) - R (9), w / 2, R (58));
            break;
        case PanelView::mono:
            hpfSlope.setBounds (R (23), R (34), R (144), R (46));
            lpfSlope.setBounds (R (170), R (34), R (144), R (46));
            break;
        case PanelView::single:
            hpfSlope.setBounds (-R (12), R (45), R (120), R (38));
            lpfSlope.setBounds (R (90), R (45), R (120), R (38));
            break;
    }
}

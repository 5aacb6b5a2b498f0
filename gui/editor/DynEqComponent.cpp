/*
 * Builds and places the dynamic EQ section. The base ChannelToolSection gets the on-switch
 * parameter, title and tooltip. This class adds frequency and depth knobs, a filter-type selector
 * bound to a choice parameter, a listen button and a gain-reduction meter. resized lets
 * layoutCommon pick the view first, then places the section's own parts for the dual, mono or
 * single layout it reports.
 */
#include "gui/editor/DynEqComponent.h"

#include "processor/Processor.h"

DynEqComponent::DynEqComponent (Processor& p, const float* scale)
    : ChannelToolSection (p, scale, *p.boolParams[BoolParam::DynEqOn], "DYN EQ",
                          "Click to activate/deactivate the dynamic EQ"),
      typeSelector (*p.choiceParams[ChoiceParam::DynEqType], true, true),
      listenButton (*p.boolParams[BoolParam::DynEqListen])
{
    // The caption is a fixed label that lets clicks through to whatever lies under it.
    depthCaption.setEditable (false, false, false);
    depthCaption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (depthCaption);

    leftKnob = makeKnob (FloatParam::DynEqFreq, "Dynamic EQ Frequency");
    rightKnob = makeKnob (FloatParam::DynEqDepth, "Depth of the dynamic EQ");

    auto& box = typeSelector.getComboBox();
    const juce::StringArray items { "BP n", "BP w", "HP", "LP" };
    // Item ids start at 1 because a JUCE combo box reserves id 0 for no selection, so choice 0 is
    // item 1.
    for (int i = 0; i < items.size(); ++i)
        box.addItem (juce::translate (items[i]), i + 1);
    // Runs after the items exist, so the parameter's current choice has an item to select.
    box.syncFromBound();
    box.setTooltip ("sets the filter type of the dynamic EQ band (HPF, BPF or LPF");
    typeSelector.setCaption ("FREQ");
    // The wrapper itself takes no clicks but its children do, so the combo box stays usable.
    typeSelector.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (typeSelector);

    listenButton.setTextLines ("LISTEN", {});
    listenButton.shape = GlassButton::oblongShape;
    listenButton.textScale = 0.3f;
    listenButton.setTooltip ("listen to the cut part of the audio only");
    addAndMakeVisible (listenButton);

    addAndMakeVisible (grMeter);

    finishConstruction ({ &typeSelector, &depthCaption, leftKnob.get(), rightKnob.get(), &listenButton, &grMeter });
}

DynEqComponent::~DynEqComponent() = default;

void DynEqComponent::setSkin (int newSkin)
{
    ChannelToolSection::setSkin (newSkin);
    listenButton.applySkin (newSkin);
    grMeter.setSkin (newSkin);
}

void DynEqComponent::resized()
{
    PowerPlace power { { 2, -10, 0 }, { 0, 0, 3 } };
    power.dualMonoViewShift = 10;
    const auto view = layoutCommon (power);
    const int w = getWidth(), h = getHeight();
    const bool dual = view.layout == PanelView::dual;

    switch (view.layout)
    {
        case PanelView::dual:
            typeSelector.setBounds (R (3), R (46) - R (9), R (170), R (58));
            depthCaption.setBounds (w / 2, R (45), w / 2, (int) (R (27) * 1.25));
            grMeter.setBounds (R (166), R (55), R (100), R (145));
            break;
        case PanelView::mono:
            typeSelector.setBounds (R (23), R (34), R (144), R (46));
            depthCaption.setBounds (w / 2, R (43), w / 2, (int) (R (22) * 1.25));
            grMeter.setBounds (R (138), R (32), R (80), R (116));
            break;
        case PanelView::single:
            typeSelector.setBounds (R (2), R (45), R (120), R (38));
            depthCaption.setBounds (w / 2, R (51), w / 2, (int) (R (18) * 1.25));
            grMeter.setBounds (R (76), R (32), R (80), R (116));
            break;
    }

    // The caption can change while the bounds stay the same, and setBounds only calls resized on a
    // size change, so the selector is laid out again explicitly.
    typeSelector.setCaption (view.layout == PanelView::single ? "Hz" : "FREQ");
    typeSelector.resized();

    // The button is 1.8 times as wide as it is tall: with u = 40, v is 72. The dual view centres
    // it on the bottom edge; otherwise it is shifted right by R (7) and raised so its top is 1.25
    // u (here 50) above the bottom.
    const int u = R (dual ? 70 : 40);
    const int v = (int) (u * 1.8);
    if (dual)
        listenButton.setBounds ((w - v) / 2, h - u, v, u);
    else
        listenButton.setBounds ((w - v) / 2 + R (7), h - (int) (u * 1.25), v, u);
}

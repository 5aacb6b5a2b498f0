/*
 * Builds and lays out two captioned combo-box components, each owning a bound combo box and a
 * label placed either above it or beside it. The constructors set the caption's justification, add
 * both children and give a base size. resized() derives a scale from the height and places the
 * caption, while sizing the combo box from the other dimension so it keeps the combo picture's
 * 55:31 proportion. The parameter variant lets the combo box fill everything while its caption is
 * empty.
 */
#include "gui/widgets/SuperComboBoxes.h"

namespace
{
    // The combo picture's proportions: 55 wide for 31 high.
    constexpr double comboWidthPerHeight = 1.774193547;
    // 31 / 55, the inverse of comboWidthPerHeight.
    constexpr double comboHeightPerWidth = 0.563636364;

    // The caption can't be opened for editing by a click or a double-click.
    void makeCaption (Label_Brimvolde& caption, juce::Justification justification)
    {
        caption.setEditable (false, false, false);
        caption.setJustificationType (justification);
    }
}

SuperComboBox_Param::SuperComboBox_Param (juce::AudioParameterChoice& p, bool side, bool right)
    : combo (p), caption (p.getParameterID()), sideCaption (side), captionRight (right)
{
    setBufferedToImage (true);
    // A caption right of the combo leans left toward it, and one left of it leans right.
    makeCaption (caption, ! sideCaption ? juce::Justification::centredTop
                          : (captionRight ? juce::Justification::centredLeft : juce::Justification::centredRight));
    // Shows the parameter's current index before the first poll.
    combo.syncFromBound();
    addAndMakeVisible (caption);
    addAndMakeVisible (combo);
    setSize (112, 94);
}

SuperComboBox_Param::~SuperComboBox_Param() = default;

void SuperComboBox_Param::resized()
{
    const int w = getWidth(), h = getHeight();

    // With no caption the combo box takes the whole area, and scale keeps its last value.
    if (caption.getText().isEmpty())
    {
        combo.setBounds (0, 0, w, h);
        return;
    }

    // Base height 94: a 47-high component gives scale 0.5 and a 19-pixel caption strip.
    scale = (float) h / 94.0f;

    if (! sideCaption)
    {
        caption.setBounds (0, 0, w, (int) (scale * 38.0f));
        // At the base 112 x 94 the combo box is 63 high from y 31, so it overlaps the 38-high
        // caption strip by 7 pixels.
        const int comboHeight = (int) (w * comboHeightPerWidth);
        combo.setBounds (0, h - comboHeight, w, comboHeight);
        return;
    }

    // Example: h = 31 gives a 55-wide combo box, a caption at y 5 that is 18 high, and w - 55 for
    // the caption's width.
    const int comboWidth = (int) (h * comboWidthPerHeight);
    const int captionY = (int) (h * 0.19), captionH = (int) (h * 0.6);
    if (captionRight)
    {
        combo.setBounds (0, 0, comboWidth, h);
        caption.setBounds (comboWidth, captionY, w - comboWidth, captionH);
    }
    else
    {
        caption.setBounds (0, captionY, w - comboWidth, captionH);
        combo.setBounds (w - comboWidth, 0, comboWidth, h);
    }
}

//==============================================================================
SuperComboBox_Int::SuperComboBox_Int (std::atomic<int>& field, bool side) : SuperComboBox_Int (Binding::toInt (field), side)
{
}

SuperComboBox_Int::SuperComboBox_Int (BoundValue<int> index, bool side) : combo (std::move (index)), sideCaption (side)
{
    setBufferedToImage (true);
    makeCaption (caption, sideCaption ? juce::Justification::centredRight : juce::Justification::centredTop);
    combo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (caption);
    addAndMakeVisible (combo);
    setSize (102, 75);
}

SuperComboBox_Int::~SuperComboBox_Int() = default;

void SuperComboBox_Int::resized()
{
    const int w = getWidth(), h = getHeight();
    // The base height is 62 for a side caption and 94 for one above.
    scale = (float) h / (sideCaption ? 62.0f : 94.0f);

    if (! sideCaption)
    {
        caption.setBounds (0, 0, w, (int) (scale * 38.0f));
        // The same 31 / 55 ratio as comboHeightPerWidth.
        const int comboHeight = (int) (w * 0.56363636);
        combo.setBounds (0, h - comboHeight, w, comboHeight);
        return;
    }

    const int comboWidth = (int) (h * comboWidthPerHeight);
    // With showCaption off the caption is not repositioned here.
    if (showCaption)
    {
        caption.setBounds (0, (int) (h * 0.19), w - comboWidth, (int) (h * 0.6));
        // The combo box is pulled 3 scaled pixels in from the right edge; at h = 62 it is 110 wide
        // and starts at w - 113.
        combo.setBounds (w - comboWidth - (int) (scale * 3.0f), 0, comboWidth, h);
    }
    else
    {
        combo.setBounds (0, 0, comboWidth, h);
    }
}

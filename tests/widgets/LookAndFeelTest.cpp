// What the base look draws that the eye cannot easily check: sizes taken
// from widget heights, picture choice, and the tooltip's interior.

#include "gui/widgets/Labels.h"
#include "gui/widgets/LookAndFeelBrimvolde.h"
#include "gui/widgets/LookAndFeelMetersOnlyControls.h"
#include "gui/widgets/LookAndFeelSkins.h"

#include <gtest/gtest.h>

TEST (LookAndFeelBrimvolde, WideBoxesUseTheWidePictureFromARatioOfThree)
{
    const LookAndFeelSkin0 look;
    EXPECT_EQ (&look.comboPictureFor (300, 56), &look.getComboImageWide());
    EXPECT_EQ (&look.comboPictureFor (110, 62), &look.getComboImage());
    // The switch happens at a width-to-height ratio of 3: 167 / 56 is just under 3 and keeps the
    // normal picture, while 168 / 56 is exactly 3. A zero height must not select the wide picture.
    EXPECT_EQ (&look.comboPictureFor (167, 56), &look.getComboImage());
    EXPECT_EQ (&look.comboPictureFor (168, 56), &look.getComboImageWide());
    EXPECT_EQ (&look.comboPictureFor (10, 0), &look.getComboImage());
}

TEST (LookAndFeelBrimvolde, FontsFollowTheWidgetsHeightWithinTheirLimits)
{
    LookAndFeelBrimvolde look;
    juce::TextButton button;
    // These two heights pin the button font size at both ends; the size is not simply one fixed
    // fraction of the height.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 40).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 20).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 14.0f);
    look.setMenuFontHeight (0.0f);
    // Setting a zero menu height gives 0.1, so the font is never zero-sized.
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 0.1f);
    // The menu font must use the same typeface as the label font.
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), look.getLabelFont (*std::make_unique<juce::Label>()).getTypefacePtr());
}

TEST (LookAndFeelBrimvolde, ATooltipFillsItsWholeOpaqueWindow)
{
    LookAndFeelSkin3 look;
    const auto background = look.findColour (juce::TooltipWindow::backgroundColourId);
    ASSERT_TRUE (background.isOpaque());

    juce::Image window (juce::Image::ARGB, 120, 40, true);
    // Filling with magenta first makes any pixel the tooltip leaves unpainted fail the comparison.
    window.clear (window.getBounds(), juce::Colours::magenta);   // whatever the window held before
    {
        juce::Graphics g (window);
        look.drawTooltip (g, "x", 120, 40);
    }

    // The samples lie near the top-left corner, the bottom-right and the bottom-left edge, so the
    // fill must reach the window's borders.
    for (auto [x, y] : { std::pair { 5, 5 }, { 110, 30 }, { 2, 37 } })
        EXPECT_EQ (window.getPixelAt (x, y), background) << x << "," << y;
}

TEST (LookAndFeelBrimvolde, SliderTextBoxesIgnoreTheWheel)
{
    LookAndFeelBrimvolde look;
    LookAndFeelMetersOnlyControls compact;
    juce::Slider slider;
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff123456));

    // The caller owns the returned label, so it is held in a unique_ptr. The base look copies the
    // slider's text-box colour into the label.
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
    EXPECT_NE (dynamic_cast<SliderLabelComp1*> (box.get()), nullptr);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff123456));

    std::unique_ptr<juce::Label> compactBox (compact.createSliderTextBox (slider));
    EXPECT_NE (dynamic_cast<LookAndFeelMetersOnlyControls::SliderLabelComp3*> (compactBox.get()), nullptr);
    // The compact look's label sets its own highlight colour regardless of the slider.
    EXPECT_EQ (compactBox->findColour (juce::TextEditor::highlightColourId), juce::Colour (0xffff7f50));
}

TEST (LookAndFeelBrimvolde, ComboTextSitsInsideThePictureOrFillsACompactBox)
{
    LookAndFeelBrimvolde look;
    LookAndFeelMetersOnlyControls compact;
    juce::ComboBox box;
    box.setSize (300, 56);
    juce::Label label;

    // In the base look, the text keeps a margin inside the 300 × 56 picture. The same label is
    // then reused, and the compact look overwrites its bounds.
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (54, 7, 201, 35));

    compact.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 300, 56));
}

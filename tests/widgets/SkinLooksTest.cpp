// The skins' colours, pictures and combo styles, their panel variants, and
// skins outside 0..7.

#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"

#include <gtest/gtest.h>

namespace
{
    // Reads a colour as one packed ARGB word so it can be compared directly with the hex literals
    // in the tables below.
    juce::uint32 argb (const juce::LookAndFeel& look, int id)
    {
        return look.findColour (id).getARGB();
    }
}

TEST (SkinLooks, EachSkinCarriesItsTextButtonAndSlotColours)
{
    // One skin's expected values in the order the loop checks them; slot1 is compared with the
    // progress bar background colour and comboStyle with getComboStyle.
    struct Row
    {
        juce::uint32 text, comboBackground, buttonOn, buttonOnText, slot1;
        int comboStyle;
    };
    // Indexed by skin number, so the array must hold exactly Skin::count rows in skin order; a
    // slot1 of 0x00000000 marks the skins whose progress bar background is fully transparent.
    const Row rows[Skin::count] {
        { 0xff000000, 0xffb7a287, 0xffffff00, 0xff484848, 0x00000000, 0 },
        { 0xffdcdcd6, 0xff2c3b3d, 0xffffff00, 0xff000000, 0x00000000, 0 },
        { 0xffc6b569, 0xff0e0a04, 0xff0e0a04, 0xff000000, 0x00000000, 0 },
        { 0xff7bb9e0, 0xff000000, 0xff7bb9e0, 0xff000000, 0x00000000, 0 },
        { 0xffe8e3cf, 0xff1d1d16, 0xffecd9bd, 0xff5c5a52, 0xff27251c, 2 },
        { 0xff000000, 0xffd1bc8c, 0xfffec338, 0xff000000, 0xffeee2c1, 1 },
        { 0xfffcf6d3, 0xff343c25, 0xffffa500, 0xff000000, 0xff4a5434, 1 },
        { 0xffe2e7e8, 0xff34434d, 0xff6495ed, 0xff000000, 0xff4a5f6c, 1 },
    };

    for (int skin = 0; skin < Skin::count; ++skin)
    {
        // Names the skin in every failure from this pass, since the checks themselves do not say
        // which row failed.
        SCOPED_TRACE ("skin " + std::to_string (skin));
        const auto look = makeSkinLook (skin);
        const auto& row = rows[skin];
        EXPECT_EQ (look->getSkin(), skin);
        EXPECT_EQ (argb (*look, juce::Label::textColourId), row.text);
        EXPECT_EQ (argb (*look, juce::PopupMenu::headerTextColourId), row.text);
        EXPECT_EQ (argb (*look, juce::ComboBox::backgroundColourId), row.comboBackground);
        EXPECT_EQ (argb (*look, juce::TextButton::buttonOnColourId), row.buttonOn);
        EXPECT_EQ (argb (*look, juce::TextButton::textColourOnId), row.buttonOnText);
        EXPECT_EQ (argb (*look, juce::ProgressBar::backgroundColourId), row.slot1);
        // Every skin leaves the combo arrow fully transparent and the slider text box highlight
        // opaque black, whatever its own palette.
        EXPECT_EQ (argb (*look, juce::ComboBox::arrowColourId), 0x00000000u);
        EXPECT_EQ (argb (*look, juce::Slider::textBoxHighlightColourId), 0xff000000u);
        EXPECT_EQ (look->getComboStyle(), row.comboStyle);
        // Only skins numbered below Skin::firstVectorSkin carry a combo picture; the rest must
        // answer an invalid image.
        EXPECT_EQ (look->getComboImage().isValid(), skin < Skin::firstVectorSkin);
    }
}

TEST (SkinLooks, CremeEditsLabelsWhiteOnBlackWhereTheOtherSkinsUseTheirGroups)
{
    // Skin 0 keeps a faint translucent label background and edits on plain white with black text.
    const auto creme = makeSkinLook (0);
    EXPECT_EQ (argb (*creme, juce::Label::backgroundColourId), 0x11000000u);
    EXPECT_EQ (argb (*creme, juce::Label::backgroundWhenEditingColourId), 0xffffffffu);
    EXPECT_EQ (argb (*creme, juce::Label::textWhenEditingColourId), 0xff000000u);
    EXPECT_EQ (argb (*creme, juce::TextEditor::backgroundColourId), 0xffffffffu);

    // Skin 1 instead edits in its own text colour over its combo background colour, as in row 1 of
    // the table above, and leaves the text editor background transparent.
    const auto blue = makeSkinLook (1);
    EXPECT_EQ (argb (*blue, juce::Label::backgroundWhenEditingColourId), 0xffdcdcd6u);
    EXPECT_EQ (argb (*blue, juce::Label::textWhenEditingColourId), 0xff2c3b3du);
    EXPECT_EQ (argb (*blue, juce::TextEditor::backgroundColourId), 0x00000000u);
}

TEST (SkinLooks, PanelLooksChangeOnlyTheirFewColours)
{
    // Built directly rather than through makeSkinLook, so the skin and its panel variant can be
    // compared side by side at the end.
    const LookAndFeelSkin0 creme;
    const LookAndFeelPanel0 cremePanel;
    // The panel lightens label text, while the popup header keeps skin 0's black text and the
    // highlighted popup text takes skin 0's combo background colour.
    EXPECT_EQ (argb (cremePanel, juce::Label::textColourId), 0xfff4eee1u);
    EXPECT_EQ (argb (cremePanel, juce::PopupMenu::headerTextColourId), 0xff000000u);
    EXPECT_EQ (argb (cremePanel, juce::PopupMenu::highlightedTextColourId), 0xffb7a287u);
    EXPECT_EQ (argb (cremePanel, juce::Label::backgroundColourId), 0xff43443fu);

    const LookAndFeelPanel4 brownPanel;
    EXPECT_EQ (argb (brownPanel, juce::ComboBox::backgroundColourId), 0xff27251cu);
    EXPECT_EQ (argb (brownPanel, juce::TextButton::buttonOnColourId), 0xffffebcdu);
    // The skin 4 panel changes colours but must still report the glass combo style.
    EXPECT_EQ (brownPanel.getComboStyle(), LookAndFeelBrimvolde::glassComboStyle);

    const LookAndFeelPanel5 beigePanel;
    EXPECT_EQ (argb (beigePanel, juce::Slider::rotarySliderFillColourId), 0xffe6cc8eu);

    // Woody and neon panels look exactly like their skins.
    for (int id : { (int) juce::Label::textColourId, (int) juce::ComboBox::backgroundColourId, (int) juce::TextButton::buttonOnColourId })
    {
        // For skins 2 and 3, makePanelLook must give the same colours as makeSkinLook, checked on
        // three representative ids.
        EXPECT_EQ (argb (*makePanelLook (2), id), argb (*makeSkinLook (2), id));
        EXPECT_EQ (argb (*makePanelLook (3), id), argb (*makeSkinLook (3), id));
    }
    // Checks the other direction: the skin 0 panel must really differ from its skin.
    EXPECT_NE (argb (creme, juce::Label::textColourId), argb (cremePanel, juce::Label::textColourId));
}

TEST (SkinLooks, BlueAndNeonShareTheirComboPictures)
{
    // Compares pixel data pointers, so equality means one shared image, not merely equal pixels:
    // skins 1 and 3 share the narrow picture, and skins 1 and 2 share the wide one.
    EXPECT_EQ (makeSkinLook (1)->getComboImage().getPixelData(), makeSkinLook (3)->getComboImage().getPixelData());
    EXPECT_EQ (makeSkinLook (2)->getComboImageWide().getPixelData(), makeSkinLook (1)->getComboImageWide().getPixelData());
    EXPECT_NE (makeSkinLook (0)->getComboImage().getPixelData(), makeSkinLook (1)->getComboImage().getPixelData());
}

TEST (SkinLooks, ASkinOutsideTheTablesTakesTheNearestEnd)
{
    // Indices below 0 behave as skin 0 and indices above 7 as skin 7, extremes such as -1000 and 1
    // << 30 included, for both look factories and both Skin tables.
    for (auto [given, used] : { std::pair { -1, 0 }, { -1000, 0 }, { 8, 7 }, { 1 << 30, 7 } })
    {
        EXPECT_EQ (makeSkinLook (given)->getSkin(), used) << given;
        EXPECT_EQ (makePanelLook (given)->getSkin(), used) << given;
        EXPECT_EQ (Skin::colours (given).text, Skin::colours (used).text) << given;
        EXPECT_EQ (Skin::comboStyle (given), Skin::comboStyle (used)) << given;
    }
    // An index far past the end clamps to the last skin, whose name must be sky.
    EXPECT_EQ (Skin::names()[Skin::clamp (99)], "sky");
}

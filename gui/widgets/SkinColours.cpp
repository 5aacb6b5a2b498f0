/*
 * Turns a skin index into colours on a JUCE LookAndFeel. applySkinColours writes each of the
 * skin's table colours to a group of colour ids, then sets fixed values, then applies the creme
 * overrides for skin 0. applyPanelColours writes the panel entries for the skin. Because setColour
 * keeps only the last value for an id, calling it after applySkinColours lets the panel colours
 * win.
 */
#include "gui/widgets/SkinColours.h"

#include "gui/widgets/LookAndFeelBrimvolde.h"

#include <vector>

namespace Skin
{
namespace
{
    using Ids = std::vector<int>;

    // The JUCE colour ids each colour group is set on.
    const Ids textIds { juce::Label::textColourId, juce::TextButton::textColourOffId,
                        juce::Label::backgroundWhenEditingColourId, juce::Label::outlineWhenEditingColourId,
                        juce::TextEditor::highlightedTextColourId, juce::PopupMenu::textColourId,
                        juce::PopupMenu::headerTextColourId, juce::PopupMenu::highlightedBackgroundColourId,
                        juce::ComboBox::textColourId, juce::Slider::textBoxTextColourId };
    // The label background and the editing text share a colour, while textIds gives the editing
    // background the text colour. An edited label therefore shows its normal colours swapped.
    const Ids labelBackgroundIds { juce::Label::backgroundColourId, juce::Label::textWhenEditingColourId,
                                   juce::TextEditor::highlightColourId };
    // PopupMenu::highlightedBackgroundColourId is in textIds, so a highlighted menu item swaps
    // button colour and text colour in the same way.
    const Ids buttonIds { juce::TextButton::buttonColourId, juce::PopupMenu::backgroundColourId,
                          juce::PopupMenu::highlightedTextColourId, juce::ComboBox::backgroundColourId };
    // These get zero alpha whatever the skin.
    const Ids transparentIds { juce::ComboBox::outlineColourId, juce::ComboBox::buttonColourId,
                               juce::ComboBox::arrowColourId, juce::Slider::thumbColourId,
                               juce::Slider::textBoxOutlineColourId, juce::TextEditor::backgroundColourId };

    //                             T           L           B           O           N           S           F           P1          P2
    const std::array<Colours, count> table { {
        /* 0 creme */ { 0xff000000, 0x11000000, 0xffb7a287, 0xffffff00, 0xff484848, 0x00000000, 0x00000000, 0x00000000, 0x00000000 },
        /* 1 blue  */ { 0xffdcdcd6, 0xff2c3b3d, 0xff2c3b3d, 0xffffff00, 0xff000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000 },
        /* 2 woody */ { 0xffc6b569, 0xff0e0a04, 0xff0e0a04, 0xff0e0a04, 0xff000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000 },
        /* 3 neon  */ { 0xff7bb9e0, 0xff000000, 0xff000000, 0xff7bb9e0, 0xff000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000 },
        /* 4 brown */ { 0xffe8e3cf, 0xff1b1a14, 0xff1d1d16, 0xffecd9bd, 0xff5c5a52, 0xff20190d, 0xffe8e3cf, 0xff27251c, 0xff1b1a14 },
        /* 5 beige */ { 0xff000000, 0xffd1bc8c, 0xffd1bc8c, 0xfffec338, 0xff000000, 0xff4e4c44, 0xffd1bc8c, 0xffeee2c1, 0xffd1bc8c },
        /* 6 green */ { 0xfffcf6d3, 0xff343c25, 0xff343c25, 0xffffa500, 0xff000000, 0xff252a1a, 0xffd1bc8c, 0xff4a5434, 0xff343c25 },
        /* 7 sky   */ { 0xffe2e7e8, 0xff34434d, 0xff34434d, 0xff6495ed, 0xff000000, 0xff252f37, 0xffa1a9ad, 0xff4a5f6c, 0xff34434d },
    } };

    // Creme draws its label editor white on black and gives its text editors
    // a white ground; these ids differ from its groups.
    struct SingleColour
    {
        int id;
        juce::uint32 argb;
    };

    // Written last for skin 0, overriding values the groups have just set for the same ids.
    const SingleColour cremeExceptions[] {
        { juce::Label::backgroundWhenEditingColourId, 0xffffffff },
        { juce::Label::outlineWhenEditingColourId, 0xffffffff },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::Label::textWhenEditingColourId, 0xff000000 },
        { juce::TextEditor::highlightColourId, 0xff000000 },
        { juce::TextEditor::backgroundColourId, 0xffffffff },
        { juce::TextEditor::textColourId, 0xff000000 },
    };

    // What the panel look of each skin changes, on top of the skin.
    struct PanelChange
    {
        int panel;
        Ids ids;
        juce::uint32 argb;
    };

    // Entries apply in order, so a later entry for the same id wins. Skins 2 and 3 have no entries
    // and keep their plain skin colours.
    const PanelChange panelChanges[] {
        { 0, { juce::TextButton::buttonColourId, juce::PopupMenu::backgroundColourId, juce::ComboBox::backgroundColourId }, 0xff2f302d },
        { 0, { juce::TextButton::textColourOffId, juce::Label::textColourId, juce::PopupMenu::textColourId, juce::ComboBox::textColourId }, 0xfff4eee1 },
        { 0, { juce::TextButton::textColourOnId }, 0xff000000 },
        { 0, { juce::Label::backgroundColourId }, 0xff43443f },
        { 1, buttonIds, 0xff333333 },
        { 1, labelBackgroundIds, 0xff000000 },
        { 4, buttonIds, 0xff27251c },
        { 4, { juce::TextButton::buttonOnColourId }, 0xffffebcd },
        { 4, { juce::TextButton::textColourOnId }, 0xffa5a293 },
        { 5, buttonIds, 0xffe6cc8e },
        { 5, { juce::Slider::rotarySliderFillColourId }, 0xffe6cc8e },
        { 5, { juce::TextButton::buttonOnColourId }, 0xffffa500 },
        { 6, buttonIds, 0xff252a1a },
        { 7, buttonIds, 0xff4a5f6c },
    };

    void setAll (juce::LookAndFeel& lookAndFeel, const Ids& ids, juce::uint32 argb)
    {
        for (auto id : ids)
            lookAndFeel.setColour (id, juce::Colour (argb));
    }
}

// Listed in table order, so names()[i] names skin i.
const juce::StringArray& names()
{
    static const juce::StringArray skinNames { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };
    return skinNames;
}

const Colours& colours (int skin) noexcept
{
    return table[(size_t) clamp (skin)];
}

// Skins below firstVectorSkin use the pill style and firstVectorSkin the glass style; any later
// skin gets style 1.
int comboStyle (int skin) noexcept
{
    const int s = clamp (skin);
    if (s < firstVectorSkin)
        return LookAndFeelBrimvolde::pillComboStyle;
    return s == firstVectorSkin ? LookAndFeelBrimvolde::glassComboStyle : 1;
}

void applySkinColours (juce::LookAndFeel& lookAndFeel, int skin)
{
    const auto& c = colours (skin);
    setAll (lookAndFeel, textIds, c.text);
    setAll (lookAndFeel, labelBackgroundIds, c.labelBackground);
    setAll (lookAndFeel, buttonIds, c.button);
    setAll (lookAndFeel, { juce::TextButton::buttonOnColourId }, c.buttonOn);
    setAll (lookAndFeel, { juce::TextButton::textColourOnId }, c.buttonOnText);
    setAll (lookAndFeel, { juce::Slider::trackColourId, juce::Slider::rotarySliderOutlineColourId }, c.knobTrack);
    setAll (lookAndFeel, { juce::Slider::rotarySliderFillColourId }, c.knobFill);
    setAll (lookAndFeel, { juce::ProgressBar::backgroundColourId }, c.slot1);
    setAll (lookAndFeel, { juce::ProgressBar::foregroundColourId }, c.slot2);
    // These two settings are the same for every skin.
    setAll (lookAndFeel, transparentIds, 0x00000000);
    setAll (lookAndFeel, { juce::Slider::textBoxHighlightColourId }, 0xff000000);

    // The overrides must run after all groups, because they reuse ids from textIds,
    // labelBackgroundIds and transparentIds; if they ran earlier, the groups would overwrite them.
    if (clamp (skin) == 0)
        for (auto [id, argb] : cremeExceptions)
            lookAndFeel.setColour (id, juce::Colour (argb));
}

void applyPanelColours (juce::LookAndFeel& lookAndFeel, int skin)
{
    const int panel = clamp (skin);
    // Example: skin 5 applies three entries, buttonIds and the rotary fill in 0xffe6cc8e, then
    // buttonOn in 0xffffa500.
    for (const auto& change : panelChanges)
        if (change.panel == panel)
            setAll (lookAndFeel, change.ids, change.argb);
}
}

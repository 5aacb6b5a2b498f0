#pragma once

#include "gui/widgets/LookAndFeelBrimvolde.h"

#include <memory>

/** A skin's look: the base look with the skin's colours (SkinColours.h), its
    combo-box pictures and combo style. The numbered classes below are the
    skins by name; makeSkinLook and makePanelLook make one from an index
    (clamped to 0..7). */
class LookAndFeelSkin : public LookAndFeelBrimvolde
{
public:
    explicit LookAndFeelSkin (int skin);
    ~LookAndFeelSkin() override;

    /** The skin this look was made for (0..7). */
    int getSkin() const noexcept { return skin; }

private:
    int skin;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelSkin)
};

/*  The named skins and their panel variants (the channel-tools panel's
    look: the skin with a few colours darker or lighter). Each panel look
    derives from the skin of its number. */
#define OXLO_SKIN_LOOKS(n)                                                                          \
    class LookAndFeelSkin##n : public LookAndFeelSkin                                               \
    {                                                                                               \
    public:                                                                                         \
        LookAndFeelSkin##n() : LookAndFeelSkin (n) {}                                               \
        ~LookAndFeelSkin##n() override = default;                                                   \
    private:                                                                                        \
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelSkin##n)                           \
    };                                                                                              \
    class LookAndFeelPanel##n : public LookAndFeelSkin##n                                           \
    {                                                                                               \
    public:                                                                                         \
        LookAndFeelPanel##n();                                                                      \
        ~LookAndFeelPanel##n() override = default;                                                  \
    private:                                                                                        \
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelPanel##n)                          \
    };

OXLO_SKIN_LOOKS (0)
OXLO_SKIN_LOOKS (1)
OXLO_SKIN_LOOKS (2)
OXLO_SKIN_LOOKS (3)
OXLO_SKIN_LOOKS (4)
OXLO_SKIN_LOOKS (5)
OXLO_SKIN_LOOKS (6)
OXLO_SKIN_LOOKS (7)

#undef OXLO_SKIN_LOOKS

/** The skin look of an index (outside 0..7: the nearest end). */
std::unique_ptr<LookAndFeelSkin> makeSkinLook (int skin);

/** The panel look of an index (outside 0..7: the nearest end). */
std::unique_ptr<LookAndFeelSkin> makePanelLook (int skin);

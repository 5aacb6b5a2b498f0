#pragma once

#include "gui/widgets/BoundToggle.h"

/** The editor's main push and toggle button, in one of three looks chosen by
    the skin: pre-rendered glass pictures (skins 0..3), a flat vector look
    (skins 5..7) or a gradient vector look with a glass shine (skin 4). It
    shows one or two lines of text, or one of four vector icons.

    Owners set look, shape, iconKind and textScale directly and call
    applySkin afterwards, which picks the pictures for the skin and shape. */
class GlassButton : public juce::TextButton
{
public:
    enum Look { imageLook = 0, flatLook = 1, gradientLook = 2 };
    enum Shape { squareShape = 0, smallRoundShape = 1, oblongShape = 2 };
    enum IconKind { textIcon = 0, powerIcon = 1, wrenchIcon = 2, eyeIcon = 3, halfCircleIcon = 4 };

    explicit GlassButton (const juce::String& name = {});
    ~GlassButton() override;

    /** Main text and small second text (no repaint). */
    void setTextLines (const juce::String& firstLine, const juce::String& secondLine);

    /** Chooses the look of the skin (clamped to 0..7) and its pictures for the
        current shape; vector skins have none. */
    void applySkin (int skinIndex);

    /** The pictures of the meter face's buttons, set directly. */
    void setupForVu (const juce::Image& imageWhenOn, const juce::Image& imageWhenOff);

    /** The look a skin draws its glass buttons with (clamped). */
    static int lookForSkin (int skinIndex) noexcept;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Image onImage, offImage;
    juce::String line1, line2;
    int look = imageLook;
    int shape = squareShape;
    int iconKind = textIcon;
    int skin = 0;
    float cornerFactor = 0.1f;   // from shape at each paint: 0.1 square, 1 round and oblong
    float textScale = 0.2f;      // text height as a fraction of the button height
    juce::Font font;

private:
    void paintVectorBody (juce::Graphics&, bool on);
    void paintText (juce::Graphics&, bool on);
    void paintIcon (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassButton)
};

/** A glass button bound to a host switch, named after it; the name is also
    its first text line. */
class GlassButton_Param : public BoundToggle<GlassButton>
{
public:
    explicit GlassButton_Param (juce::AudioParameterBool& parameter);
    ~GlassButton_Param() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassButton_Param)
};

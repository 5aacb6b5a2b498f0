#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common look of the editor's widgets: one typeface (uiTypeface), text
    sizes taken from each widget's height, a neutral grey-and-white scheme.
    The skins (LookAndFeelSkins.h) and the component looks built on it set the
    colours and the combo-box pictures.

    Combo boxes come in two styles: comboStyle 2 draws a glass box; any other
    value a pill, which is replaced by the skin's picture when it has one. */
class LookAndFeelBrimvolde : public juce::LookAndFeel_V3
{
public:
    static constexpr int pillComboStyle = 0;
    static constexpr int glassComboStyle = 2;

    LookAndFeelBrimvolde();
    ~LookAndFeelBrimvolde() override;

    void setComboImage (const juce::Image& picture)     { comboImage = picture; }
    void setComboImageWide (const juce::Image& picture) { comboImageWide = picture; }
    void setComboStyle (int style) noexcept             { comboStyle = style; }
    void setMenuFontHeight (float height) noexcept      { menuFontHeight = height; }
    void setTextScale (float scale) noexcept            { textScale = scale; }
    void setLabelCornerFactor (float factor) noexcept   { labelCornerFactor = factor; }

    const juce::Image& getComboImage() const noexcept     { return comboImage; }
    const juce::Image& getComboImageWide() const noexcept { return comboImageWide; }
    int getComboStyle() const noexcept                    { return comboStyle; }
    float getMenuFontHeight() const noexcept              { return menuFontHeight; }
    float getTextScale() const noexcept                   { return textScale; }
    float getLabelCornerFactor() const noexcept           { return labelCornerFactor; }

    /** The picture a combo box of this size is drawn with (null without one):
        the narrow picture below a width-to-height ratio of 3, else the wide one. */
    const juce::Image& comboPictureFor (int width, int height) const noexcept;

    /** A copy of the look's font at the given height (limited to JUCE's range). */
    juce::Font fontOfHeight (float height) const;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool highlighted, bool down) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Label* createSliderTextBox (juce::Slider&) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

protected:
    juce::Font font;
    juce::Image comboImage, comboImageWide;
    int comboStyle = pillComboStyle;
    float buttonFontLimit = 14.0f;
    float menuFontHeight = 14.0f;
    float textScale = 0.8f;
    float labelCornerFactor = 0.5f;

private:
    void drawPillComboBox (juce::Graphics&, int width, int height, juce::ComboBox&);
    void drawGlassComboBox (juce::Graphics&, juce::ComboBox&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBrimvolde)
};

/** The glass reflection drawn over glass combo boxes, buttons and knobs: the
    shine picture stretched to width x height, tiled from (0, 0.09 height). */
juce::FillType glassShineFill (int width, int height);

/*
 * Draws the editor's buttons, toggle buttons, popup-menu items, combo boxes, labels, slider text
 * boxes and tooltips from a small shared state: one font resized per call through fontOfHeight,
 * the colour table set in the constructor, and the sizing fields that subclasses and owners change
 * through the header's setters. Most text sizes are a share of the widget's height times
 * textScale, so text grows and shrinks with each widget's bounds. Combo boxes branch on comboStyle
 * into either a pill or a glass box layered with glassShineFill; the pill gives way to a picture
 * when comboImage is set. The setters only store values, and each drawing method reads them when
 * it runs, so a change shows at the widget's next paint.
 */
#include "gui/widgets/LookAndFeelBrimvolde.h"

#include "gui/widgets/Labels.h"
#include "gui/widgets/Resources.h"

namespace
{
    constexpr juce::uint32 hoverWhite = 0x19ffffff;

    bool isShownDisabled (const juce::Component& component)
    {
        return ! component.isEnabled();   // false also when a parent is disabled
    }
}

// Builds the reflection overlay as an image fill, falling back to a fully transparent fill when
// the shine picture is missing or the size is empty, so callers can always fill with the result.
juce::FillType glassShineFill (int width, int height)
{
    const auto& shine = loadShineImage();
    if (shine.isNull() || width <= 0 || height <= 0)
        return juce::FillType (juce::Colours::transparentBlack);

    // The picture is stretched to exactly width x height, then shifted down by 9% of the height,
    // truncated to whole pixels: a height of 50 gives 4.5, so the shift is 4.
    juce::FillType fill (shine.rescaled (width, height, juce::Graphics::highResamplingQuality),
                         juce::AffineTransform::translation (0.0f, (float) (int) (0.09 * height)));
    // The overlay is drawn at 40% opacity over whatever lies beneath it.
    fill.setOpacity (0.4f);
    return fill;
}

//==============================================================================
LookAndFeelBrimvolde::LookAndFeelBrimvolde()
{
    using juce::uint32;
    // Each pair is a JUCE colour ID and its ARGB value; the loop below writes all of them into
    // this look's colour table, and widgets without their own colour for an ID then use these.
    const std::pair<int, uint32> baseColours[] = {
        { juce::ComboBox::backgroundColourId, 0x00000000 },
        { juce::ComboBox::outlineColourId, 0x00000000 },
        { juce::ComboBox::buttonColourId, 0x00000000 },
        { juce::ComboBox::arrowColourId, 0x00000000 },
        { juce::PopupMenu::backgroundColourId, 0xff555555 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xff555555 },
        { juce::TextButton::buttonColourId, 0xff555555 },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextButton::buttonOnColourId, 0xffffffff },
        { juce::TextButton::textColourOnId, 0xff555555 },
        { juce::TextEditor::backgroundColourId, 0x00000000 },
        { juce::Slider::thumbColourId, 0x00000000 },
        { juce::Slider::textBoxTextColourId, 0xffffffff },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0xff000000 },
        { juce::ProgressBar::backgroundColourId, 0x00000000 },
        { juce::ProgressBar::foregroundColourId, 0x00000000 },
    };
    for (auto [id, argb] : baseColours)
        setColour (id, juce::Colour (argb));

    // Every font this look hands out is derived from this one through fontOfHeight or
    // getLabelFont, so all text shares the typeface from uiTypeface.
    font = juce::Font (uiTypeface());
}

LookAndFeelBrimvolde::~LookAndFeelBrimvolde() = default;

juce::Font LookAndFeelBrimvolde::fontOfHeight (float height) const
{
    // Clamps the height before applying it, so zero, negative or huge sizes from tiny or odd
    // widget bounds still give a usable font: a height of 0 or -3 becomes 0.1.
    return font.withHeight (juce::jlimit (0.1f, 10000.0f, height));
}

const juce::Image& LookAndFeelBrimvolde::comboPictureFor (int width, int height) const noexcept
{
    // Integer division decides the ratio: 100x40 gives 2 and picks the narrow picture, while
    // 120x40 gives 3 and picks the wide one. A height of zero or less is treated as narrow, which
    // also avoids dividing by zero.
    const bool narrow = height <= 0 || width / height < 3;
    return narrow ? comboImage : comboImageWide;
}

juce::Typeface::Ptr LookAndFeelBrimvolde::getTypefaceForFont (const juce::Font& f)
{
    // Calls juce::LookAndFeel's own lookup directly, bypassing any version in the classes between
    // it and this one.
    return juce::LookAndFeel::getTypefaceForFont (f);
}

//==============================================================================
void LookAndFeelBrimvolde::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    // Buttons get no background at rest or when pressed; only hovering adds a fill, and the colour
    // passed in is ignored.
    if (! highlighted)
        return;

    const auto bounds = button.getLocalBounds().toFloat();
    g.setColour (juce::Colour (hoverWhite));
    // The corner radius is 20% of the shorter side: an 80x20 button gets a radius of 4.
    g.fillRoundedRectangle (bounds, 0.2f * juce::jmin (bounds.getWidth(), bounds.getHeight()));
}

juce::Font LookAndFeelBrimvolde::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font follows the button height but is capped at buttonFontLimit + 2, which is 16 with
    // the default limit. A button 20 high gets 12, while one 40 high would get 24 and is capped to
    // 16.
    return fontOfHeight (juce::jmin (0.6f * (float) buttonHeight, buttonFontLimit + 2.0f));
}

void LookAndFeelBrimvolde::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // With the default textScale of 0.8, a button 30 high gets a 30 * 0.8 * 0.7 = 16.8 font.
    g.setFont (fontOfHeight ((float) button.getHeight() * textScale * 0.7f));

    // The text colour is the label text colour looked up on the button itself, so the skin's label
    // colour also drives button captions.
    auto colour = button.findColour (juce::Label::textColourId);
    // Untoggled buttons are drawn with half alpha, so a group of text buttons reads as one
    // selected and the rest dimmed.
    if (! button.getToggleState())
        colour = colour.withAlpha ((juce::uint8) 128);
    g.setColour (colour);

    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

void LookAndFeelBrimvolde::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                             bool down)
{
    // The focus outline also shows when a child of the button has the keyboard focus, because the
    // check passes true.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }

    const auto height = (float) button.getHeight();
    // The tick box is a square 60% of the button height, placed 4 px from the left and centred
    // vertically: a button 30 high gets an 18 px box at y = 6.
    const auto tick = 0.6f * height;
    drawTickBox (g, button, 4.0f, (height - tick) * 0.5f, tick, tick, button.getToggleState(),
                 button.isEnabled(), highlighted, down);

    g.setColour (button.findColour (juce::Label::textColourId));
    g.setFont (fontOfHeight (height * textScale * 0.7f));
    // The caption is dimmed both when the button is disabled and when it is off.
    if (isShownDisabled (button) || ! button.getToggleState())
        g.setOpacity (0.5f);

    // The text starts 5 px past the tick box size, for example 18 + 5 = 23, and keeps 2 px free on
    // the right. It may wrap onto up to 10 lines.
    const auto textX = (int) tick + 5;
    g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 10, 0.0f);
}

void LookAndFeelBrimvolde::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                        bool ticked, bool isEnabled, bool, bool)
{
    // The colour comes from this look's table rather than from the component, so every tick box
    // drawn by one look shares a colour; disabled boxes get half alpha.
    auto colour = findColour (juce::Label::textColourId);
    if (! isEnabled)
        colour = colour.withAlpha ((juce::uint8) 128);
    g.setColour (colour);

    // The ring's diameter is 70% of w, left-aligned at x and centred in h, with a stroke of 10% of
    // w. For w = 18, the diameter is 12.6 and the stroke 1.8.
    const auto d = 0.7f * w;
    const auto top = y + (h - d) * 0.5f;
    g.drawEllipse (x, top, d, d, 0.1f * w);

    if (ticked)
    {
        // The filled dot is inset by 14% of w on each side: for w = 18 the inset is 2.52 and the
        // dot 7.56 wide. jmax keeps its size from going below zero.
        const auto k = 0.14f * w;
        const auto inner = juce::jmax (0.0f, d - 2.0f * k);
        g.fillEllipse (x + k, top + k, inner, inner);
    }
}

//==============================================================================
juce::Font LookAndFeelBrimvolde::getPopupMenuFont()
{
    // Popup menus and combo boxes both use menuFontHeight, so one setter sizes both.
    return fontOfHeight (menuFontHeight);
}

void LookAndFeelBrimvolde::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool isActive, bool isHighlighted,
                                              bool isTicked, bool hasSubMenu, const juce::String& text,
                                              const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                              const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // The separator is two 1 px lines, dark above light, placed about halfway down the item
        // with 5 px margins on each side.
        auto r = area.withTrimmedLeft (5).withTrimmedRight (5);
        r.setWidth (juce::jmax (0, r.getWidth()));
        // The clamp keeps the removed amount within 0..height. An item 10 high loses 4 px, so the
        // lines sit at rows 4 and 5; an item 1 high would ask for -1 and loses nothing.
        r.removeFromTop (juce::jlimit (0, r.getHeight(), r.getHeight() / 2 - 1));
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (juce::jmin (1, r.getHeight())));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (juce::jmin (1, r.getHeight())));
        return;
    }

    // An explicit item colour wins over the menu text colour, but only until the highlight branch
    // below replaces it with the highlighted text colour.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);
    // Inactive items keep their colour at 30% opacity, and this opacity also applies to the icon,
    // the tick, the arrow and the shortcut text.
    if (! isActive)
        g.setOpacity (0.3f);

    auto menuFont = getPopupMenuFont();
    // The font is shrunk to the item height when the item is shorter than menuFontHeight, but
    // never below 0.1.
    if (menuFont.getHeight() > (float) area.getHeight())
        menuFont.setHeight (juce::jmax (0.1f, (float) area.getHeight()));
    g.setFont (menuFont);

    // The icon or tick takes a square-ish strip on the left, 5/4 of the item height wide and
    // reduced by 3 px. An item 20 high gives a 25 px strip and a 19x14 icon area, and the text
    // starts after that strip either way.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();
    if (icon != nullptr)
    {
        // The icon is centred and only ever scaled down, never enlarged, to fit.
        icon->drawWithin (g, iconArea,
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow size follows the unshrunk menu font's ascent rather than the item height. It
        // takes a strip of that width from the right and is a right-pointing triangle 0.6 as wide
        // as it is tall, centred vertically.
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f,
                           x + arrowHeight * 0.6f, centreY);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    // Long item text is fitted onto a single line.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = menuFont;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // The shortcut is drawn right-justified in the same area as the item text, at 75% height
        // and 95% width, so the two can overlap when the text is long.
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

//==============================================================================
juce::Font LookAndFeelBrimvolde::getComboBoxFont (juce::ComboBox&)
{
    return fontOfHeight (menuFontHeight);
}

void LookAndFeelBrimvolde::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label is inset to 18% from the left and 13% from the top, at 67% of the width and 63% of
    // the height. A 200x40 box gives (36, 5, 134, 25), keeping the text inside the pill or
    // picture.
    const double w = box.getWidth(), h = box.getHeight();
    label.setJustificationType (juce::Justification::centred);
    label.setBounds ((int) (0.18 * w), (int) (0.13 * h), (int) (0.67 * w), (int) (0.63 * h));
}

void LookAndFeelBrimvolde::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // Only style 2 draws glass; 0 and every other value fall to the pill.
    if (comboStyle == glassComboStyle)
        drawGlassComboBox (g, box);
    else
        drawPillComboBox (g, width, height, box);
}

void LookAndFeelBrimvolde::drawPillComboBox (juce::Graphics& g, int width, int height, juce::ComboBox& box)
{
    const auto background = findColour (juce::ComboBox::backgroundColourId);
    // A disabled box is shown through a darker fill rather than through reduced alpha.
    const auto fill = box.isEnabled() ? background : background.darker (0.4f);

    // Only the narrow picture is checked here, so setting just the wide picture leaves the
    // outlined pill in place.
    const bool hasPicture = comboImage.isValid();
    const auto h = (float) height;
    // With a picture, the pill is smaller and lower so the picture frames it. For height 40
    // without a picture, x = 6, y = 2.4 and the pill is 28 high and width - 12 wide; its corner
    // radius of half its height makes the ends round.
    const auto x = (hasPicture ? 0.2f : 0.15f) * h;
    const auto y = (hasPicture ? 0.12f : 0.06f) * h;
    const auto rh = (hasPicture ? 0.6f : 0.7f) * h;
    const juce::Rectangle<float> pill (x, y, (float) width - 2.0f * x, rh);

    g.setColour (fill);
    g.fillRoundedRectangle (pill, rh * 0.5f);

    if (! hasPicture)
    {
        g.setColour (fill.darker (0.4f));
        g.drawRoundedRectangle (pill, rh * 0.5f, 0.05f * h);
        return;
    }

    // The picture is stretched over the whole box on top of the pill. If the chosen picture is
    // null, for example a wide box with no wide picture, only the pill remains.
    const auto& picture = comboPictureFor (box.getWidth(), box.getHeight());
    if (picture.isValid())
        g.drawImage (picture, 0, 0, box.getWidth(), box.getHeight(), 0, 0, picture.getWidth(),
                     picture.getHeight());
}

void LookAndFeelBrimvolde::drawGlassComboBox (juce::Graphics& g, juce::ComboBox& box)
{
    const auto boxWidth = (float) box.getWidth();
    // All glass geometry is laid out in units of 1.02% of the box width and 1.8% of the height. A
    // 100x50 box gives sx = 1.02 and sy = 0.9.
    const auto sx = 0.0102f * boxWidth;
    const auto sy = 0.018f * (float) box.getHeight();

    // The transform shifts everything drawn after it on g up by 6 units, 5.4 px in the 100x50
    // example, and nothing here restores it.
    g.addTransform (juce::AffineTransform::translation (0.0f, -6.0f * sy));

    // The outer frame is stroked twice: first half a unit higher with a dark-to-grey gradient,
    // then at its true place with a gradient fading in toward the bottom, which gives a two-tone
    // rim.
    const juce::Rectangle<float> outer (4.0f * sx, 8.0f * sy, boxWidth - 8.0f * sx, 44.0f * sy);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff000000), 0.0f, 14.0f * sy,
                                             juce::Colour (0x4cb7b7b7), 0.0f, 38.0f * sy, false));
    g.drawRoundedRectangle (outer.translated (0.0f, -0.5f * sy), 21.0f * sy, 2.0f * sx);

    // The inner body is inset by a further 2 height-units on each side and clamped to a width of
    // zero or more for very narrow boxes. It is filled with the look's combo background and
    // outlined in black.
    const juce::Rectangle<float> inner (4.0f * sx + 2.0f * sy, 10.0f * sy,
                                        juce::jmax (0.0f, boxWidth - 8.0f * sx - 4.0f * sy), 40.0f * sy);
    g.setColour (findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (inner, 19.0f * sy);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (inner, 19.0f * sy, 3.0f * sy);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ffffff), 0.0f, 30.0f * sy,
                                             juce::Colour (0xe2353535), 0.0f, 40.0f * sy, false));
    g.drawRoundedRectangle (outer, 21.0f * sy, 2.0f * sy);

    // The shine is sized to the whole box, then clipped to the inner body's rounded shape as the
    // last layer.
    g.setFillType (glassShineFill (box.getWidth(), box.getHeight()));
    g.fillRoundedRectangle (inner, 19.0f * sy);
}

//==============================================================================
juce::Font LookAndFeelBrimvolde::getLabelFont (juce::Label&)
{
    // Returns the look's font at its stored height; drawLabel below chooses its own height
    // instead.
    return font;
}

void LookAndFeelBrimvolde::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto height = (float) label.getHeight();
    // Plain labels get height x textScale, for example 20 x 0.8 = 16; editable labels get 1.4
    // times that, 22.4, since their text is the value being typed over.
    auto labelFont = fontOfHeight (height * textScale);
    const bool disabled = isShownDisabled (label);

    if (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick())
    {
        labelFont = fontOfHeight (height * textScale * 1.4f);
        auto background = label.findColour (juce::Label::backgroundColourId);
        // Only editable labels get a background, and only when its colour is not fully
        // transparent. Disabled ones have their alpha set to 128, and the corner radius is height
        // x labelCornerFactor, which rounds the ends fully at the default 0.5.
        if (background.getAlpha() != 0)
        {
            if (disabled)
                background = background.withAlpha ((juce::uint8) 128);
            g.setColour (background);
            g.fillRoundedRectangle (label.getLocalBounds().toFloat(), height * labelCornerFactor);
        }
    }
    g.setFont (labelFont);

    if (! label.isBeingEdited())
    {
        const auto alpha = disabled ? 0.5f : 1.0f;
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        // The line count is how many font heights fit in the label, at least one: 20 / 16 gives 1.
        const auto lines = juce::jmax (1, (int) (height / labelFont.getHeight()));
        g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), lines,
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        // While the text is edited, the label's own text is not drawn, since the editor shows it;
        // only the outline colour is chosen.
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // The 1 px outline is always drawn, so a transparent outline colour is what hides it.
    g.drawRect (label.getLocalBounds(), 1);
}

//==============================================================================
juce::Label* LookAndFeelBrimvolde::createSliderTextBox (juce::Slider& slider)
{
    // The returned label is taken over by the slider as its value box.
    auto* box = SliderLabelComp1::createFor (slider);
    // The value is typed on an opaque editor, except over a bar, which shows through.
    const auto style = slider.getSliderStyle();
    const bool isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    box->setColour (juce::TextEditor::backgroundColourId,
                    slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (isBar ? 0.7f : 1.0f));
    return box;
}

//==============================================================================
void LookAndFeelBrimvolde::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // JUCE's tooltip window is opaque: an unfilled interior would show
    // whatever garbage its buffer held, so it gets the tooltip background.
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    // The border is 1 px in the tooltip outline colour, over the full given size.
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    juce::AttributedString layoutText;
    layoutText.setJustification (juce::Justification::centred);
    // The text uses a fixed bold 13-point font and fixed colour rather than the look's font or the
    // tooltip text colour.
    layoutText.append (text, juce::Font (13.0f, juce::Font::bold), juce::Colour (0xff008000));

    juce::TextLayout layout;
    // Lines wrap at 400 px with balanced lengths, then the layout is drawn into the width x height
    // rectangle passed in.
    layout.createLayoutWithBalancedLineLengths (layoutText, 400.0f);
    layout.draw (g, { (float) width, (float) height });
}

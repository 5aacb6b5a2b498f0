/*
 * One meter face: background, an optional name label, the scale holder and, on channel 0 only, the
 * settings and contrast buttons, all laid out at a scale of width / 594. bindTo stores parameter
 * pointers and callbacks in sources. A 100 ms timer then polls them and pushes changes into
 * contrast, meter type, RMS settings and the meters-only state. Skin colours go into
 * faceLookAndFeel, from which the children read their colours.
 */
#include "VuComponent.h"

#include "gui/widgets/PixelScale.h"
#include "gui/widgets/Resources.h"
#include "processor/SettingParam.h"

namespace
{
    constexpr float baseFaceWidth = 594.0f;

    // A face squeezed below this (a host resizing the window to almost
    // nothing) has no room for a readable scale: it shows nothing at all.
    constexpr int smallestFaceWidth = 60;
    constexpr int smallestFaceHeight = 30;

    float settingValue (const cParam& p) { return p.getRealValue(); }
    // A missing parameter counts as off. Any value above 0.5 counts as on.
    bool isOn (const cParam* p) { return p != nullptr && settingValue (*p) > 0.5f; }
    int rounded (const cParam& p) { return juce::roundToInt (settingValue (p)); }
}

VuComponent::VuComponent (int channelIndex)
    : channel (channelIndex)
{
    setBufferedToImage (true);
    setLookAndFeel (&faceLookAndFeel);

    background = std::make_unique<VUBackground>();
    background->setBufferedToImage (true);
    background->setSize (600, 400);
    addAndMakeVisible (*background);

    nameLabel = std::make_unique<Label_Brimvolde>();
    addAndMakeVisible (*nameLabel);
    nameLabel->setFont (juce::Font (scriptTypeface()));
    nameLabel->setLookAndFeel (&labelLookAndFeel);
    nameLabel->setText ("Brimvolde", juce::dontSendNotification);
    nameLabel->setJustificationType (juce::Justification::topLeft);
    nameLabel->setAlpha (0.5f);
    nameLabel->setInterceptsMouseClicks (false, false); // printed on the face, not a field to edit
    // The label shows only when both meters-only and hide-all are on.
    nameLabel->setVisible (false);

    scaleHolder = std::make_unique<VUmeterComponentScaleOnly>();
    addAndMakeVisible (*scaleHolder);

    // Only channel 0 gets buttons. Elsewhere both pointers stay null, and every later use checks
    // for that.
    if (channel == 0)
    {
        settingsButton = makeGlassButton (GlassButton::wrenchIcon, "click to enter the advanced meter settings");
        contrastButton = makeGlassButton (GlassButton::halfCircleIcon, "click to set the VU look to contrasting colours");
    }

    applySkinColours (skin);
    resized(); // a face is laid out even before it is first given a size

    // Starts polling the bound sources every 100 ms.
    startTimer (100);
}

std::unique_ptr<GlassButton> VuComponent::makeGlassButton (int iconKind, const juce::String& tooltip)
{
    auto button = std::make_unique<GlassButton>();
    addAndMakeVisible (*button);
    button->setTooltip (tooltip);
    button->setClickingTogglesState (false);
    button->shape = GlassButton::smallRoundShape;
    button->iconKind = iconKind;
    button->setupForVu ({}, {}); // drawn as vectors on the face
    return button;
}

VuComponent::~VuComponent()
{
    stopTimer();
    // Clears the look-and-feel pointers so no component still refers to the look-and-feel members
    // when those are destroyed.
    nameLabel->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void VuComponent::bindTo (const VuFaceSources& newSources)
{
    sources = newSources;
    // Without a skin callback, the current skin is kept.
    if (sources.skin != nullptr)
        skin = sources.skin();
    contrast = isOn (sources.contrast);
    if (contrastButton != nullptr)
        contrastButton->setToggleState (contrast, juce::dontSendNotification);
    applySkinColours (skin);
    // Runs one poll at once, so the face shows the bound values before the first tick.
    timerCallback();
}

void VuComponent::applySkinColours (int newSkin)
{
    skin = newSkin;
    const auto row = meterColourRow (skin, contrast);
    faceLookAndFeel.setColourScheme (row.first, row.second, row.third, row.fourth);
    nameLabel->setColour (juce::Label::textColourId, juce::Colour (row.first));
    for (auto* button : { settingsButton.get(), contrastButton.get() })
        if (button != nullptr)
            button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (row.first));

    // Only the neon skin glows, and only on its dark face.
    scaleHolder->setContrastMode (skin == 3 && ! contrast, 1.0f);
    scaleHolder->repaint();
    background->repaint();
    nameLabel->setVisible (metersOnly && hideAll);
}

void VuComponent::setContrast (bool on)
{
    if (on == contrast)
        return;
    contrast = on;
    applySkinColours (skin);
}

void VuComponent::setMeterType (int type)
{
    scaleHolder->setMeterType (type);
}

void VuComponent::setRmsSettings (int redThreshold, int comfortZone, int rmsOffset)
{
    // Each setting is forwarded only when it changes, so polling does not keep redrawing the scale
    // layers.
    if (redThreshold != cachedRedThreshold)
        scaleHolder->setRedThreshold (cachedRedThreshold = redThreshold);
    if (comfortZone != cachedComfortZone)
        scaleHolder->setComfortZone (cachedComfortZone = comfortZone);
    if (rmsOffset != cachedRmsOffset)
        scaleHolder->setRmsOffset (cachedRmsOffset = rmsOffset);
}

void VuComponent::setMetersOnlyState (bool newMetersOnly, bool newHideAll)
{
    metersOnly = newMetersOnly;
    hideAll = newHideAll;
    const auto wanted = metersOnly && hideAll;
    if (nameLabel->isVisible() != wanted)
        nameLabel->setVisible (wanted);

    // Outside the meters-only view the buttons keep whatever they show.
    if (settingsButton != nullptr && metersOnly && settingsButton->isVisible() == hideAll)
    {
        settingsButton->setVisible (! hideAll);
        contrastButton->setVisible (! hideAll);
    }
}

void VuComponent::resized()
{
    // A face below 60 x 30 gives every child empty bounds.
    if (getWidth() < smallestFaceWidth || getHeight() < smallestFaceHeight)
    {
        for (auto* child : getChildren())
            child->setBounds ({});
        return;
    }

    // For example, a width of 297 gives s = 0.5, and the scale area becomes r (534) wide.
    const auto s = faceScale = (float) getWidth() / baseFaceWidth;
    const auto r = [s] (int v) { return PixelScale::scaled (v, s); };

    background->setBounds (getLocalBounds());

    auto font = nameLabel->getFont();
    font.setHeight ((float) r (25));
    nameLabel->setFont (font);
    // The label box is 1.5 x the font height tall and five times that wide.
    const auto h = (int) (font.getHeight() * 1.5f);
    nameLabel->setBounds (r (10), r (27), 5 * h, h);

    // The scale is passed first because the holder sizes its layers and glow from faceScale, which
    // setBounds does not carry.
    scaleHolder->setFaceScale (s);
    scaleHolder->setBounds (r (29), r (26), r (534), r (283));

    if (settingsButton != nullptr)
    {
        settingsButton->setBounds (r (16), r (24), r (50), r (50));
        // The contrast button sits directly below the settings button.
        contrastButton->setBounds (r (16), r (24) + r (50), r (50), r (50));
    }
}

void VuComponent::timerCallback()
{
    // The state is updated when either source is bound. An unbound one reads as off.
    if (sources.showMetersOnly != nullptr || sources.hideAll != nullptr)
        setMetersOnlyState (isOn (sources.showMetersOnly), isOn (sources.hideAll));

    if (sources.contrast != nullptr)
    {
        const auto on = isOn (sources.contrast);
        if (on != contrast)
        {
            contrast = on;
            // When contrast changes, the skin is re-read from its callback, if one is bound.
            applySkinColours (sources.skin != nullptr ? sources.skin() : skin);
        }
    }

    if (sources.meterType != nullptr)
        setMeterType (sources.meterType());

    // An unbound parameter passes its cached value, so setRmsSettings sees no change for it.
    setRmsSettings (sources.rmsRedThreshold != nullptr ? rounded (*sources.rmsRedThreshold) : cachedRedThreshold,
                    sources.rmsComfortZone != nullptr ? rounded (*sources.rmsComfortZone) : cachedComfortZone,
                    sources.rmsOffset != nullptr ? rounded (*sources.rmsOffset) : cachedRmsOffset);
}

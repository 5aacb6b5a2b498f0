#include "processor/GlobalSettings.h"

#include "processor/SafeXml.h"

int GlobalSettings::knobModeIndex() const noexcept
{
    return juce::jlimit (0, numKnobModes - 1, knobMode);
}

int GlobalSettings::needleRefreshRateIndex() const noexcept
{
    return juce::jlimit (0, numNeedleRefreshRates - 1, needleRefreshRate);
}

void GlobalSettings::load (const juce::File& settingsFile)
{
    knobSensitivity = 1.0f;
    knobMode = 0;
    needleRefreshRate = 1;
    showTooltips = false;
    useOpenGL = false;
    disableParamsIfHiddenOnGUI = false;

    const auto xml = SafeXml::parseXmlFile (settingsFile);

    if (xml == nullptr)
        return;

    // A missing or non-numeric sensitivity reads as 0 and so becomes 0.3.
    knobSensitivity = juce::jlimit (0.3f, 1.8f, SafeXml::toFloat (SafeXml::readNumber (*xml, "setKnobSensitivity", 0.0)));
    knobMode = xml->getIntAttribute ("setKnobMode", 0);
    needleRefreshRate = xml->getIntAttribute ("needleRefreshRate", 0);
    showTooltips = xml->getBoolAttribute ("setTooltips", false);
    disableParamsIfHiddenOnGUI = xml->getBoolAttribute ("disableParamsIfHiddenOnGUI", false);

    if (xml->hasAttribute ("useOpenGL"))
        useOpenGL = xml->getBoolAttribute ("useOpenGL", false);
}

/*
 * Reads settings.xml into the shared atomic fields, and limits the two index fields each time they
 * are read, because load stores them exactly as the file gives them.
 */
#include "processor/GlobalSettings.h"

#include "processor/SafeXml.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

int GlobalSettings::knobModeIndex() const noexcept
{
    // A file holding setKnobMode 7 reads back here as 2, and a negative value reads as 0.
    return juce::jlimit (0, numKnobModes - 1, knobMode.load (relaxed));
}

int GlobalSettings::needleRefreshRateIndex() const noexcept
{
    return juce::jlimit (0, numNeedleRefreshRates - 1, needleRefreshRate.load (relaxed));
}

void GlobalSettings::load (const juce::File& settingsFile)
{
    // Read into locals first: other instances read the fields meanwhile.
    float sensitivity = 1.0f;
    int mode = 0;
    // This default of 1 survives only when the file cannot be parsed: a parsed file without the
    // attribute gives 0.
    int refreshRate = 1;
    bool tooltips = false;
    bool openGL = false;
    bool disableHidden = false;

    if (const auto xml = SafeXml::parseXmlFile (settingsFile))
    {
        // A missing or non-numeric sensitivity reads as 0 and so becomes 0.3.
        sensitivity = juce::jlimit (0.3f, 1.8f, SafeXml::toFloat (SafeXml::readNumber (*xml, "setKnobSensitivity", 0.0)));
        mode = xml->getIntAttribute ("setKnobMode", 0);
        refreshRate = xml->getIntAttribute ("needleRefreshRate", 0);
        tooltips = xml->getBoolAttribute ("setTooltips", false);
        disableHidden = xml->getBoolAttribute ("disableParamsIfHiddenOnGUI", false);

        if (xml->hasAttribute ("useOpenGL"))
            openGL = xml->getBoolAttribute ("useOpenGL", false);
    }

    // The stores run only after the whole file is read, so a reader may see some fields new and
    // others old, but never a default in between.
    knobSensitivity.store (sensitivity, relaxed);
    knobMode.store (mode, relaxed);
    needleRefreshRate.store (refreshRate, relaxed);
    showTooltips.store (tooltips, relaxed);
    useOpenGL.store (openGL, relaxed);
    disableParamsIfHiddenOnGUI.store (disableHidden, relaxed);
}

/*
 * Turns the six saved values into the settings element and its text, and writes that text over
 * settings.xml as one replacement: toXml feeds toText, which feeds write.
 */
#include "processor/GlobalSettingsFile.h"

#include "processor/FileReplace.h"
#include "processor/GlobalSettings.h"
#include "processor/NumberText.h"

std::unique_ptr<juce::XmlElement> GlobalSettingsFile::toXml() const
{
    auto xml = std::make_unique<juce::XmlElement> (GlobalSettings::rootTag);
    xml->setAttribute ("setKnobMode", knobMode);
    NumberText::setAttribute (*xml, "setKnobSensitivity", knobSensitivity);
    xml->setAttribute ("needleRefreshRate", needleRefreshRate);
    // Switches go out as 0 or 1, which getBoolAttribute in GlobalSettings::load reads back as
    // false or true.
    xml->setAttribute ("disableParamsIfHiddenOnGUI", disableParamsIfHiddenOnGUI ? 1 : 0);
    xml->setAttribute ("setTooltips", showTooltips ? 1 : 0);
    xml->setAttribute ("useOpenGL", useOpenGL ? 1 : 0);
    return xml;
}

juce::String GlobalSettingsFile::toText() const
{
    return toXml()->toString();
}

juce::Result GlobalSettingsFile::write (const juce::File& settingsFile) const
{
    return FileReplace::replaceWithText (settingsFile, toText());
}

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The six values of settings.xml as the global settings page saves them,
    and their writer. GlobalSettings::load reads the file back. */
struct GlobalSettingsFile
{
    int knobMode = 0;                         // 0 vertical, 1 horizontal, 2 both
    double knobSensitivity = 1.0;             // 0.3 to 1.8
    int needleRefreshRate = 1;                // 0..3: 26, 22, 19 or 16 frames per second
    bool disableParamsIfHiddenOnGUI = false;
    bool showTooltips = false;
    bool useOpenGL = false;

    /** The root element: "BrimvoldeOxlomasterSettings" with setKnobMode,
        setKnobSensitivity, needleRefreshRate, disableParamsIfHiddenOnGUI,
        setTooltips and useOpenGL in this order, switches as 0 or 1. */
    std::unique_ptr<juce::XmlElement> toXml() const;

    /** The file's text: the XML declaration, then the element wrapped at 60
        columns, CR LF line ends (JUCE's default XML text). */
    juce::String toText() const;

    /** Writes the file; folders are created, a symbolic link is written
        through, and the file is replaced as a whole (see FileReplace), so a
        failed write leaves the old one and says why. */
    juce::Result write (const juce::File& settingsFile) const;
};

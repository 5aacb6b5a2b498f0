#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Choices that apply to every instance of the plug-in in this process,
    persisted in settings.xml in the data folder. One record per process,
    shared through juce::SharedResourcePointer<GlobalSettings>: the first
    processor creates it, the last one deletes it. Every field is a relaxed
    atomic: editors, host threads and the audio thread read them while
    another instance reloads the file. A reload publishes each field's new
    value once, never a default in between.

    knobMode and needleRefreshRate are stored as read from the file, so a
    hand-edited file can put anything in them. Never index a table with the
    raw fields: use knobModeIndex() and needleRefreshRateIndex(). */
struct GlobalSettings
{
    std::atomic<bool> showTooltips { false };
    std::atomic<bool> useOpenGL { false };
    std::atomic<bool> disableParamsIfHiddenOnGUI { false };   // bypass channel tools hidden in the editor
    std::atomic<int> knobMode { 0 };                           // 0 vertical, 1 horizontal, 2 both
    std::atomic<int> needleRefreshRate { 0 };                  // index into the editor's four refresh rates
    std::atomic<float> knobSensitivity { 0.0f };               // 0.3 to 1.8 once loaded

    static constexpr int numKnobModes = 3;
    static constexpr int numNeedleRefreshRates = 4;

    /** knobMode limited to 0..2. */
    int knobModeIndex() const noexcept;

    /** needleRefreshRate limited to 0..3. */
    int needleRefreshRateIndex() const noexcept;

    /** Sets the defaults, then reads the file over them. A missing,
        unreadable or unparsable file leaves the defaults; the root tag is not
        checked and unknown attributes are ignored. */
    void load (const juce::File& settingsFile);

    /** The file name inside the data folder. */
    static constexpr const char* fileName = "settings.xml";

    /** The root tag the global settings page writes. */
    static constexpr const char* rootTag = "BrimvoldeOxlomasterSettings";
};

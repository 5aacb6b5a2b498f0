#pragma once

#include "processor/Processor.h"
#include "support/PendingMessages.h"
#include "support/TempHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <string>

#if ! JUCE_WINDOWS
 #include <cstdio>
 #include <sys/stat.h>
#endif


/** A processor in a home folder of its own, so presets and default.xml the
    test writes vanish with it. */
struct ProcessorInTempHome
{
    TempHome home;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();

    Processor& p() { return *processor; }

    cParam& setting (Setting::Id id) { return *processor->settings[(size_t) id]; }
    void set (Setting::Id id, bool on) { setting (id).setRealValue (on ? 1.0f : 0.0f); }

    /** Host automation: the value changes without any notification from the editor side. */
    void automate (juce::AudioProcessorParameter& parameter, float normalised) { parameter.setValue (normalised); }
};

/** Waits until no gsettings started by this process still runs (within a
    deadline only a hung one reaches). JUCE starts it once per process when it
    first looks at the desktop's theme, and waits for it only 200 ms; on a busy
    machine it runs on and, reading the settings with HOME in a test's home,
    writes dconf's cache file there after the test has looked at the folder. */
inline void waitForGsettings()
{
   #if JUCE_LINUX
    const auto isRunning = []
    {
        for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            for (const auto& child : juce::StringArray::fromTokens (task.getFile().getChildFile ("children").loadFileAsString(), false))
            {
                const auto process = juce::File ("/proc").getChildFile (child);
                const auto state = process.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false).trim();
                if (process.getChildFile ("comm").loadFileAsString().trim() == "gsettings" && ! state.startsWith ("Z"))
                    return true;
            }
        }
        return false;
    };

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    while (isRunning() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep (5);
   #endif
}

/** Every file and folder under the folder (the folder too), with the
    files' bytes and, outside Windows, everyone's modes: what a test compares
    to see that nothing was written, left behind or changed. */
inline std::map<juce::String, std::string> filesUnder (const juce::File& folder)
{
    waitForGsettings();   // done writing before the folder is read

    std::map<juce::String, std::string> files;

    const auto modeOf = [] ([[maybe_unused]] const juce::File& file)
    {
       #if JUCE_WINDOWS
        return std::string();
       #else
        struct stat info {};
        char mode[16] {};
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) == 0)
            std::snprintf (mode, sizeof (mode), "mode %04o: ", (unsigned) (info.st_mode & 07777));
        return std::string (mode);
       #endif
    };

    files[folder.getFullPathName()] = modeOf (folder);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        juce::MemoryBlock bytes;
        auto& content = files[entry.getFile().getFullPathName()];
        content = modeOf (entry.getFile());
        if (entry.getFile().loadFileAsData (bytes) && bytes.getSize() > 0)
            content.append (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }
    return files;
}

/** Calls f on root and on every component under it, parents first. */
inline void forEachIn (juce::Component& root, const std::function<void (juce::Component&)>& f)
{
    f (root);
    for (auto* child : root.getChildren())
        forEachIn (*child, f);
}

/** Everything the host would hear: values and change gestures. */
struct HostEars : juce::AudioProcessorListener
{
    explicit HostEars (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEars() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        heard.add ("value " + name (index) + " " + juce::String (value));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { heard.add ("begin " + name (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { heard.add ("end " + name (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::String name (int index) const { return processor.getParameters()[index]->getName (64); }

    juce::AudioProcessor& processor;
    juce::StringArray heard;
};

#pragma once

#include "processor/DataFolder.h"
#include "processor/Processor.h"
#include "support/PendingMessages.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>

/** A processor in an empty home, and ways to reach a page's children by
    their component names. */
class SettingsPageTest : public ::testing::Test
{
protected:
    TempHome home;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();

    cParam& setting (Setting::Id id) { return *processor->settings[id]; }
    float value (Setting::Id id) { return setting (id).getRealValue(); }

    juce::File settingsFile() const { return home.dataFolder().getChildFile ("settings.xml"); }

    /** The child of that name and type; fails the test when there is none. */
    template <typename Type>
    static Type& child (juce::Component& page, const juce::String& name)
    {
        for (auto* c : page.getChildren())
            if (c->getName() == name)
                if (auto* typed = dynamic_cast<Type*> (c))
                    return *typed;

        ADD_FAILURE() << "no child named " << name;
        static Type none;
        return none;
    }

    /** A user's click: the button's own toggling and its listeners, at once. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        runPendingMessages();
    }
};

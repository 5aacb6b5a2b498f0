#pragma once

#include "gui/editor/Editor.h"
#include "processor/Processor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

/** A processor in an empty home and helpers to open its editor and drive
    the refresh tick by hand. */
class EditorTest : public ::testing::Test
{
protected:
    TempHome home;
    Processor processor;

    void set (Setting::Id id, bool on) { processor.settings[(size_t) id]->setValue (on ? 1.0f : 0.0f); }
    bool isOn (Setting::Id id) const { return processor.settings[(size_t) id]->getRealValue() > 0.5f; }

    std::unique_ptr<Editor> open() { return std::make_unique<Editor> (processor); }

    static void tick (Editor& editor, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor.timerCallback();
    }

    static juce::Point<int> sizeOf (const Editor& editor) { return { editor.getWidth(), editor.getHeight() }; }
};

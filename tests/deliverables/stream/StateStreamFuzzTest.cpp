// The VST3 deliverable, hosted in this process through JUCE's VST3 hosting,
// reads damaged states: the bytes handed to the component's setState, as a
// host hands them back from a damaged project file.

#include "StateMutator.h"
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
    class StateStreamTest : public ::testing::Test
    {
    protected:
        static inline std::unique_ptr<HostedPlugin> hosted;

        static void SetUpTestSuite()
        {
            juce::String error;
            hosted = HostedPlugin::load (juce::File (OXLO_VST3_PATH), 48000.0, 512, error);
            ASSERT_NE (hosted, nullptr) << error;
        }

        static void TearDownTestSuite() { hosted.reset(); }

        void SetUp() override
        {
            if (hosted == nullptr)
                GTEST_SKIP() << "the VST3 deliverable did not load";
        }

        static auto& parameters() { return hosted->instance().getParameters(); }

        /** Sets every parameter to a legal value picked by the offset, so two
            offsets give two states that differ in every parameter. */
        static void setEveryParameter (float offset)
        {
            for (int i = 0; i < parameters().size(); ++i)
            {
                auto* p = parameters()[i];
                const auto steps = p->getNumSteps();
                auto v = std::fmod (offset + 0.37f * (float) i, 1.0f);

                if (steps > 1 && steps < 1000)
                    v = std::round (v * (float) (steps - 1)) / (float) (steps - 1);

                p->setValue (v);
            }
        }

        static juce::MemoryBlock state()
        {
            juce::MemoryBlock s;
            juce::String error;
            EXPECT_TRUE (hosted->currentState (s, error)) << error;
            return s;
        }

        static std::vector<float> values()
        {
            std::vector<float> v;

            for (auto* p : parameters())
                v.push_back (p->getValue());

            return v;
        }
    };

    /** Finite, within 0 to 1, and on its steps when the parameter has few. */
    ::testing::AssertionResult inRange (const juce::AudioProcessorParameter& p)
    {
        const auto v = p.getValue();
        const auto steps = p.getNumSteps();

        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return ::testing::AssertionFailure() << p.getName (64) << " = " << v;

        if (steps > 1 && steps < 1000)
        {
            const auto onGrid = v * (float) (steps - 1);

            if (std::abs (onGrid - std::round (onGrid)) > 1e-3f)
                return ::testing::AssertionFailure() << p.getName (64) << " = " << v << " lies between its " << steps << " steps";
        }

        return ::testing::AssertionSuccess();
    }

    void setField (juce::MemoryBlock& bytes, const LengthField& field, juce::uint64 value)
    {
        auto* at = static_cast<char*> (bytes.getData()) + field.offset;
        const auto width = field.encoding == LengthField::Encoding::littleEndian64 ? 8u : 4u;

        for (unsigned i = 0; i < width; ++i)
            at[i] = (char) (value >> (field.encoding == LengthField::Encoding::bigEndian32 ? 8 * (width - 1 - i) : 8 * i));
    }

    const LengthField& fieldNamed (const StateLayout& layout, const char* name)
    {
        for (const auto& f : layout.fields)
            if (juce::String (f.name) == name)
                return f;

        throw std::runtime_error (name);
    }
}

TEST_F (StateStreamTest, DamagedFramingIsRefusedAndThePlugInKeepsItsValues)
{
    setEveryParameter (0.1f);
    const auto saved = StateLayout::of (state());
    ASSERT_TRUE (saved.has_value());
    const auto preset = saved->inPresetFile();

    setEveryParameter (0.6f);
    const auto current = state();
    hosted->restoreState (current);   // values as the state holds them
    const auto currentValues = values();

    // Intact, both forms load: the damaged ones below differ only in their framing.
    for (const auto* intact : { &saved->bytes, &preset.bytes })
    {
        hosted->restoreState (*intact);
        EXPECT_NE (values(), currentValues);
        hosted->restoreState (current);
        ASSERT_EQ (values(), currentValues);
    }

    const auto size = saved->bytes.getSize();
    const struct
    {
        const StateLayout& layout;
        const char* field;
        juce::uint64 value;
    } damages[] = {
        { *saved, "private data size", size },                        // starts before the data
        { *saved, "private data size", 0xffffffffffffffff },          // wraps the size arithmetic
        { *saved, "private data size", 0x8000000000000000 },
        { *saved, "VstW header length", 0x7ffffff0 },                 // bank far past the end
        { *saved, "VstW header length", size - 7 },                   // bank one byte past the end
        { *saved, "VstW header length", 0xfffffff0 },                 // negative as JUCE reads it
        { *saved, "bank chunk size", 0x80000000 },                    // negative chunk size
        { *saved, "bank chunk size", 0xffffffff },
        { preset, "preset chunk list offset", 0x7ffffff0 },           // list far past the end
        { preset, "preset chunk list offset", 0xfffffff0 },           // list before the start
        { preset, "preset chunk offset", 0xfffffffffffffff0 },        // offset plus size wraps to a small sum
        { preset, "preset chunk size", 0xfffffffffffffff0 },
    };

    for (const auto& d : damages)
    {
        auto damaged = d.layout.bytes;
        setField (damaged, fieldNamed (d.layout, d.field), d.value);
        hosted->restoreState (damaged);

        EXPECT_EQ (values(), currentValues) << d.field << " = " << d.value;
        EXPECT_TRUE (state() == current) << d.field << " = " << d.value;
        hosted->restoreState (current);
    }

    // A bank cut inside its header.
    for (const size_t cut : { (size_t) 20, (size_t) 100, (size_t) 175 })
    {
        hosted->restoreState ({ saved->bytes.getData(), cut });
        EXPECT_TRUE (state() == current) << "cut at " << cut;
    }
}

TEST_F (StateStreamTest, ThousandsOfDamagedStatesNeverCrashAndLeaveEveryParameterInRange)
{
    setEveryParameter (0.3f);
    const auto saved = StateLayout::of (state());
    ASSERT_TRUE (saved.has_value());
    const StateLayout seeds[] = { *saved, saved->inPresetFile() };

    StateMutator mutator (20261212);
    constexpr int mutationsPerKind = 5000;

    for (int i = 0; i < mutationsPerKind * StateMutator::numKinds; ++i)
    {
        const auto kind = (StateMutator::Kind) (i % StateMutator::numKinds);
        // The preset form only every fourth round of kinds: it adds four fields and one reader.
        const auto& seed = seeds[(i / StateMutator::numKinds) % 4 == 3 ? 1 : 0];
        hosted->restoreState (mutator.mutate (seed, kind));

        for (auto* p : parameters())
            ASSERT_TRUE (inRange (*p)) << "after mutation " << i << " (" << StateMutator::nameOf (kind) << ")";

        // Whatever was accepted saves and restores as it is.
        if (i % 100 == 0)
        {
            const auto before = values();
            hosted->restoreState (state());
            ASSERT_EQ (values(), before) << "after mutation " << i;
        }
    }

    // The counts, for the record of each run.
    for (const auto* counts : { &mutator.kindCounts(), &mutator.fieldCounts() })
    {
        std::cout << (counts == &mutator.kindCounts() ? "[ mutations ] by kind:" : "[ mutations ] length fields:");

        for (const auto& [name, count] : *counts)
        {
            std::cout << "  " << name << " " << count;
            RecordProperty (name, count);
        }

        std::cout << "\n";
    }
}

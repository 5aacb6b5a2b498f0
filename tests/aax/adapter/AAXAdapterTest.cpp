// The adapter's side that a host cannot see through the module boundary:
// edits made in the processor travel to the host between touch and release,
// and the processor's play head reads the host's transport.

#include "AaxTestHost.h"
#include "aax/wrapper/OxloAAXWrapper.h"
#include "support/GlobalLocale.h"
#include "support/TempHome.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Wraps the processor in an EffectParameters over a controller context. The extra AddRef is the
// test's own reference, which TearDown gives back after Uninitialize.
struct AAXAdapter : ::testing::Test
{
    void SetUp() override
    {
        context = aaxhost::makeControllerContext (host);
        effect = new oxlo::aax::EffectParameters();
        effect->AddRef();
        ASSERT_EQ (effect->Initialize (context), 0);
        ASSERT_NE (effect->getProcessor(), nullptr);
    }

    void TearDown() override
    {
        effect->Uninitialize();
        effect->Release();
        context->Release();
        // Once the effect and the context are released, exactly one host object may remain.
        EXPECT_EQ (aaxhost::liveHostObjects(), 1);
    }

    TempHome home;
    aaxhost::Host host;
    IACFUnknown* context = nullptr;
    oxlo::aax::EffectParameters* effect = nullptr;
};

TEST_F (AAXAdapter, EditsInTheProcessorReachTheHostBetweenTouchAndRelease)
{
    // Parameter 0 of the processor is the one the host knows as TrimL.
    auto* trim = effect->getProcessor()->getParameters()[0];
    host.automation.clear();
    trim->beginChangeGesture();
    trim->setValueNotifyingHost (0.25f);
    trim->endChangeGesture();
    // The host sees two touches before the set and two releases after it; the test pins that
    // nesting exactly.
    EXPECT_EQ (host.automation,
               (std::vector<std::string> { "touch TrimL", "touch TrimL", "set TrimL 0.250000", "release TrimL", "release TrimL" }));

    // The host's echo stores the value and is not sent back again.
    host.automation.clear();
    // The echo stores 0.25 both in the wrapper and in the processor's parameter, and sends only a
    // "current" report back.
    EXPECT_EQ (effect->UpdateParameterNormalizedValue ("TrimL", 0.25, 0), 0);
    double value = 0;
    effect->GetParameterNormalizedValue ("TrimL", &value);
    EXPECT_EQ (value, 0.25);
    EXPECT_EQ (trim->getValue(), 0.25f);
    EXPECT_EQ (host.automation, (std::vector<std::string> { "current TrimL 0.250000" }));
}

TEST_F (AAXAdapter, NamesAndTextsComeFromTheProcessorsParameters)
{
    AAX_CString text;
    EXPECT_EQ (effect->GetParameterStringFromValue ("TrimL", 0.25, &text, 32), 0);
    // Texts come from the processor's parameters: normalized 0.25 on TrimL reads "-12.0 dB".
    EXPECT_STREQ (text.Get(), "-12.0 dB");
    EXPECT_EQ (effect->GetParameterStringFromValue ("FilterLPF", 1.0, &text, 32), 0);
    EXPECT_STREQ (text.Get(), "24000 Hz");
    double value = 0;
    EXPECT_EQ (effect->GetParameterValueFromString ("TrimL", &value, AAX_CString ("-12")), 0);
    // Reading "-12" back gives the same 0.25, within float precision.
    EXPECT_NEAR (value, 0.25, 1.0e-6);
    EXPECT_EQ (effect->GetParameterStringFromValue ("MasterBypassID", 1.0, &text, 32), 0);
    EXPECT_STREQ (text.Get(), "1.000") << "the bypass has no framework parameter";

    AAX_CString name;
    EXPECT_EQ (effect->GetParameterName ("MonoMakerFreq", &name), 0);
    EXPECT_STREQ (name.Get(), "MonoMakerFreq");
    EXPECT_EQ (effect->GetParameterNameOfLength ("MonoMakerFreq", &name, 4), 0);
    EXPECT_STREQ (name.Get(), "Mono");
    EXPECT_EQ (effect->GetParameterDefaultNormalizedValue ("TrimL", &value), 0);
    // TrimL's default sits at the middle of its normalized range.
    EXPECT_EQ (value, 0.5);
}

// A value typed in the AAX host's field reads as in the VST3 and VST2 hosts' fields and the
// window's, while the host has a decimal-comma locale for its whole process; a text that
// holds no number is refused and leaves the value.
TEST_F (AAXAdapter, TypedTextsReadAsInTheWindowAndOnesWithoutANumberAreRefused)
{
    // The comma locale holds until the end of this test, when scoped goes out of scope.
    const GlobalLocale::Scoped scoped (GlobalLocale::commaPunctuation());
    // shown is the host's text for the value read from typed. Units are applied ("2,4 kHz" becomes
    // 2400 Hz) and percentages are shown whole ("37,5 %" becomes "38 %"). A null shown means the
    // text must be refused.
    const struct { const char* id; const char* typed; const char* shown; } cases[] = {
        { "TrimL", "1,5", "1.5 dB" },
        { "TrimL", "-12,3 dB", "-12.3 dB" },
        { "DynEqFreq", "2,4 kHz", "2400 Hz" },
        { "DynEqDepth", "37,5 %", "38 %" },
        { "TrimL", "abc", nullptr },
        { "DynEqFreq", "", nullptr },
    };

    for (const auto& c : cases)
    {
        // -1 is not a normalized value, so it shows whether a refused text wrote anything.
        double value = -1.0;
        const auto result = effect->GetParameterValueFromString (c.id, &value, AAX_CString (c.typed));

        if (c.shown == nullptr)
        {
            EXPECT_NE (result, 0) << c.id << " \"" << c.typed << "\"";
            EXPECT_EQ (value, -1.0) << c.id << " \"" << c.typed << "\"";
            continue;
        }

        ASSERT_EQ (result, 0) << c.id << " \"" << c.typed << "\"";
        AAX_CString text;
        EXPECT_EQ (effect->GetParameterStringFromValue (c.id, value, &text, 32), 0);
        EXPECT_STREQ (text.Get(), c.shown) << c.id << " \"" << c.typed << "\"";
    }
}

TEST_F (AAXAdapter, ValuesThatAreNotNumbersReachNeitherTheProcessorNorTheHost)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    auto* trim = effect->getProcessor()->getParameters()[0];
    EXPECT_EQ (effect->SetParameterNormalizedValue ("TrimL", 0.75), 0);
    // Setting NaN returns 0 but must not reach the processor, whose value stays finite.
    EXPECT_EQ (effect->SetParameterNormalizedValue ("TrimL", nan), 0);
    EXPECT_EQ (effect->UpdateParameterNormalizedValue ("TrimL", nan, 0), 0);
    EXPECT_TRUE (std::isfinite (trim->getValue()));

    double value = 0.5;
    // The text "nan" is refused, and value keeps 0.5.
    EXPECT_NE (effect->GetParameterValueFromString ("TrimL", &value, AAX_CString ("nan")), 0);
    EXPECT_EQ (value, 0.5);

    AAX_CString text ("unchanged");
    // Formatting NaN fails and leaves the string as it was.
    EXPECT_NE (effect->GetParameterStringFromValue ("TrimL", nan, &text, 32), 0);
    EXPECT_STREQ (text.Get(), "unchanged");

    // The audio stays numbers.
    std::vector<float> left (256, 0.25f), right (256, -0.25f);
    const float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { left.data(), right.data() };
    // Inputs and outputs share the same buffers, so the two channels are processed in place over
    // 256 samples.
    effect->process (inputs, outputs, 2, 256, false);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << i;
}

TEST_F (AAXAdapter, ThePlayHeadReadsTheHostTransport)
{
    auto* playHead = effect->getProcessor()->getPlayHead();
    ASSERT_NE (playHead, nullptr);
    // All values come from the test host's transport, which reports 120 BPM, 3/4 time and playing.
    const auto position = playHead->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getBpm(), 120.0);
    EXPECT_EQ (position->getTimeSignature()->numerator, 3);
    EXPECT_EQ (position->getTimeSignature()->denominator, 4);
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_EQ (*position->getPpqPosition(), 2.0) << "ticks while playing, 960000 to the quarter note";
    EXPECT_EQ (*position->getTimeInSamples(), 96000);
    EXPECT_EQ (position->getFrameRate()->getType(), juce::AudioPlayHead::fps2997drop);
}
} // namespace

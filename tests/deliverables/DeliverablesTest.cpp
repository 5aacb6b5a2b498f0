/*
 * Runs the built VST3 and VST2 plug-ins through a command-line host in a child process and checks
 * what the host reports. Each parameterised test runs once per format, and the two TEST_F cases
 * use both formats directly. host() and hostOk() build each command as the command, the plug-in
 * path and then extra options; HostProcess turns the output into named fields, parameter rows or a
 * state element. The defaults table holds the expected host order and texts. The shared edits list
 * lets saved, loaded and directly edited instances be compared. State crosses between separate
 * host runs only through the fixture's temporary files.
 */
#include "HostProcess.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
    // One plug-in build; the format text is used both to name the test and to pick format-specific
    // expectations.
    struct Deliverable
    {
        const char* format;
        const char* path;
    };

    // Used by GoogleTest when printing a parameter, so failures name only the format.
    void PrintTo (const Deliverable& d, std::ostream* os)
    {
        *os << d.format;
    }

    // The tests compare d.format == vst3.format as pointers, which works because GetParam()
    // returns a copy of one of these two structs, and the copy keeps the same literal pointer.
    const Deliverable vst3 { "VST3", OXLO_VST3_PATH };
    const Deliverable vst2 { "VST", OXLO_VST2_PATH };

    // The host order, with the texts of the built-in defaults.
    const std::pair<const char*, const char*> defaults[] = {
        { "TrimL", "0.0 dB" }, { "TrimR", "0.0 dB" }, { "TrimMid", "0.0 dB" }, { "TrimSide", "0.0 dB" },
        { "Link", "Off" }, { "Monitor", "LR" }, { "PolarityL", "Off" }, { "PolarityR", "Off" },
        { "MuteL", "Off" }, { "MuteR", "Off" }, { "FilterOn", "Off" }, { "FilterHPFtype", "6dB" },
        { "FilterHPF", "20 Hz" }, { "FilterLPFtype", "6dB" }, { "FilterLPF", "20000 Hz" },
        { "DynEqOn", "Off" }, { "DynEqListen", "Off" }, { "DynEqType", "BPF narrow" },
        { "DynEqFreq", "2400 Hz" }, { "DynEqDepth", "0 %" }, { "MonoMakerOn", "Off" },
        { "MonoMakerFreq", "80 Hz" }, { "MonoMakerAmountPct", "0 %" },
    };

    // Edits as normalised values, with the texts they must show.
    const juce::StringArray edits { "--set", "TrimL=0.2395833", "--set", "DynEqDepth=0.35", "--set", "Monitor=0.5",
                                    "--set", "Link=1", "--set", "FilterHPF=0.3", "--set", "DynEqType=0.3333333" };

    // Each test gets its own TempHome and two temporary state files, so runs do not see each
    // other's saved data.
    class DeliverableTest : public ::testing::TestWithParam<Deliverable>
    {
    protected:
        TempHome home;   // the plug-in in the child process reads this home's data folder
        // Two files let one saved state be loaded and saved again without overwriting the state it
        // was loaded from.
        juce::TemporaryFile stateFile { ".bin" }, secondStateFile { ".bin" };

        // Returns the run's result unchecked, including a failed start or a non-zero exit, for
        // callers that inspect failures themselves.
        static HostProcess::Result host (const juce::String& command, const Deliverable& d,
                                         const juce::StringArray& more = {})
        {
            juce::StringArray args { command, d.path };
            args.addArray (more);
            return HostProcess::run (args);
        }

        /** Asserting variant of host() for commands that must succeed. */
        static juce::String hostOk (const juce::String& command, const Deliverable& d, const juce::StringArray& more = {})
        {
            const auto result = host (command, d, more);
            // EXPECT rather than ASSERT, so the output is still returned and the test goes on; the
            // report is printed to explain a failure.
            EXPECT_EQ (result.exitCode, 0) << result.output;
            return result.output;
        }

        // A one-element list holding the file's full path, which the save command takes as its
        // first extra argument.
        static juce::StringArray path (const juce::TemporaryFile& f) { return { f.getFile().getFullPathName() }; }
    };
}

TEST_P (DeliverableTest, LoadsWithThePlugInsIdentity)
{
    const auto& d = GetParam();
    const auto info = hostOk ("info", d);

    EXPECT_EQ (HostProcess::field (info, "name"), "Oxlomaster");
    EXPECT_EQ (HostProcess::field (info, "format"), d.format);
    EXPECT_EQ (HostProcess::field (info, "manufacturer"), "Brimvolde");
    EXPECT_TRUE (HostProcess::field (info, "version").startsWith ("2.5.2"));
    EXPECT_EQ (HostProcess::field (info, "midi"), "none");
    EXPECT_EQ (HostProcess::field (info, "inputs"), "2");
    EXPECT_EQ (HostProcess::field (info, "outputs"), "2");

    // VST3 reports a category, and VST2 reports a unique ID instead.
    if (d.format == vst3.format)
    {
        EXPECT_EQ (HostProcess::field (info, "category"), "Fx|Analyzer|Tools");
    }
    else
    {
        EXPECT_TRUE (HostProcess::field (info, "unique id").startsWith ("OXLX"));
        // Hosts name a VST2 after its file.
       #if JUCE_WINDOWS
        EXPECT_EQ (juce::File (d.path).getFileName(), "Oxlomaster.dll");
       #else
        EXPECT_EQ (juce::File (d.path).getFileName(), "Oxlomaster.so");
       #endif
    }
}

TEST_P (DeliverableTest, ListsTwentyThreeParametersInHostOrderWithTheirTexts)
{
    const auto& d = GetParam();
    const auto parameters = HostProcess::parametersOf (hostOk ("info", d));

    // JUCE's VST3 wrapper adds its own bypass after ours; the plug-in declares none.
    ASSERT_EQ (parameters.size(), d.format == vst3.format ? 24u : 23u);

    // Only the plug-in's own 23 parameters are compared with the table; the index of each row must
    // match its table entry.
    for (size_t i = 0; i < 23; ++i)
    {
        EXPECT_EQ (parameters[i].name, defaults[i].first);
        EXPECT_EQ (parameters[i].text, defaults[i].second) << defaults[i].first;
        EXPECT_FALSE (parameters[i].isBypass);
    }

    // Only the VST3 list is longer, and its extra last entry must be the wrapper's bypass.
    if (parameters.size() > 23)
    {
        EXPECT_TRUE (parameters[23].isBypass);
    }
}

TEST_P (DeliverableTest, ShowsTheTextsOfChangedValues)
{
    const auto parameters = HostProcess::parametersOf (hostOk ("info", GetParam(), edits));
    ASSERT_GE (parameters.size(), 23u);

    // The edits set TrimL to 0.2395833, which must show as -12.5 dB, and DynEqDepth to 0.35, which
    // must show as 35 %.
    EXPECT_EQ (parameters[HostParam::TrimL].text, "-12.5 dB");
    EXPECT_EQ (parameters[HostParam::DynEqDepth].text, "35 %");
    EXPECT_EQ (parameters[HostParam::Monitor].text, "Lc");
    EXPECT_EQ (parameters[HostParam::Link].text, "On");
    EXPECT_EQ (parameters[HostParam::DynEqType].text, "BPF wide");
    // FilterLPF is not in the edits, so it must keep its default text; this catches an edit that
    // lands on the wrong parameter.
    EXPECT_EQ (parameters[HostParam::FilterLPF].text, "20000 Hz");
}

TEST_P (DeliverableTest, PassesAudioThroughExactly)
{
    // The variations are noise at the host's defaults, double precision with 100-sample blocks,
    // mono at 44100 with 64-sample blocks, and a mono double-precision tone run with no noise.
    const juce::StringArray runs[] = {
        { "--noise" },
        { "--noise", "--double", "--block", "100" },
        { "--noise", "--channels", "1", "--block", "64", "--rate", "44100" },
        { "--channels", "1", "--double", "--tone", "60", "--level", "0" },
    };

    for (const auto& options : runs)
    {
        const auto report = hostOk ("run", GetParam(), options);
        // The run's options are printed with the report, so a failing variation can be told apart.
        EXPECT_TRUE (report.contains ("pass-through exact")) << options.joinIntoString (" ") << "\n" << report;
    }
}

TEST_P (DeliverableTest, StateFromOneInstanceRestoresIntoAnother)
{
    const auto& d = GetParam();
    // The save command takes the state file path first and then the edits, and writes the edited
    // instance's state to that file.
    auto saveArgs = path (stateFile);
    saveArgs.addArray (edits);
    hostOk ("save", d, saveArgs);

    // The same edits applied directly give the reference rows that the loaded state must reproduce
    // row by row.
    const auto edited = HostProcess::parametersOf (hostOk ("info", d, edits));
    const auto restored = HostProcess::parametersOf (hostOk ("info", d, { "--load", stateFile.getFile().getFullPathName() }));

    ASSERT_EQ (restored.size(), edited.size());

    for (size_t i = 0; i < edited.size(); ++i)
    {
        EXPECT_EQ (restored[i].text, edited[i].text) << edited[i].name;
        EXPECT_NEAR (restored[i].value, edited[i].value, 1e-3f) << edited[i].name;   // the host may hold it off the grid
    }
}

// Not parameterised, because it needs both builds at once: it saves from VST2 and loads into VST3.
TEST_F (DeliverableTest, Vst2StateRestoresInTheVst3Build)
{
    auto saveArgs = path (stateFile);
    saveArgs.addArray (edits);
    hostOk ("save", vst2, saveArgs);

    const auto fromVst2 = HostProcess::parametersOf (hostOk ("info", vst3, { "--load", stateFile.getFile().getFullPathName() }));
    const auto direct = HostProcess::parametersOf (hostOk ("info", vst3, edits));
    ASSERT_EQ (fromVst2.size(), direct.size());

    for (size_t i = 0; i < direct.size(); ++i)
        EXPECT_EQ (fromVst2[i].text, direct[i].text) << direct[i].name;

    // Every value of the state, settings and display values included, crosses over.
    auto again = path (secondStateFile);
    // The VST3 build loads the VST2 state and saves its own to the second file, so the two files'
    // XML can be compared.
    again.addArray ({ "--load", stateFile.getFile().getFullPathName() });
    hostOk ("save", vst3, again);

    const auto original = HostProcess::stateElementOf (stateFile.getFile());
    const auto crossed = HostProcess::stateElementOf (secondStateFile.getFile());
    ASSERT_NE (original, nullptr);
    ASSERT_NE (crossed, nullptr);
    // With false, attribute order counts as well, so the crossed state must match exactly, not
    // just hold the same values.
    EXPECT_TRUE (crossed->isEquivalentTo (original.get(), false)) << crossed->toString() << original->toString();
}

namespace
{
    /** Same attributes in the same order; numbers equal to within the
        single-precision rounding of a normalised setting. */
    void expectSameState (const juce::XmlElement& a, const juce::XmlElement& b)
    {
        // An ASSERT failure here returns only from this helper, and the calling test goes on to
        // its next check.
        ASSERT_EQ (a.getNumAttributes(), b.getNumAttributes());

        for (int i = 0; i < a.getNumAttributes(); ++i)
        {
            const auto name = a.getAttributeName (i);
            EXPECT_EQ (name, b.getAttributeName (i));
            const auto& x = a.getAttributeValue (i);
            const auto& y = b.getAttributeValue (i);

            // A value is compared as a number only if it is non-empty and made only of digits,
            // '.', '-' and 'e'; for example, "0.35" gets the 1e-6 tolerance, while "On" must match
            // exactly.
            if (x.containsOnly ("0123456789.-e") && x.isNotEmpty())
                EXPECT_NEAR (x.getDoubleValue(), y.getDoubleValue(), 1e-6) << name;
            else
                EXPECT_EQ (x, y) << name;
        }
    }
}

// Builds the starting state in-process from the Processor itself, not through a host, so the
// host's loading is checked against the processor's own chunk.
TEST_F (DeliverableTest, Vst3StateRestoresEveryValueInAFreshVst3Instance)
{
    // Every value away from its default, in the processor's own chunk.
    Processor edited;
    editEveryValue (edited);

    juce::MemoryBlock chunk;
    edited.getStateInformation (chunk);
    juce::TemporaryFile chunkFile (".bin");
    // Stops the test if the chunk cannot be written, since every later step loads it from this
    // file.
    ASSERT_TRUE (chunkFile.getFile().replaceWithData (chunk.getData(), chunk.getSize()));

    // Into one VST3 instance and out as its state; from that into a fresh one.
    auto first = path (stateFile);
    first.addArray ({ "--load", chunkFile.getFile().getFullPathName() });
    hostOk ("save", vst3, first);
    auto second = path (secondStateFile);
    second.addArray ({ "--load", stateFile.getFile().getFullPathName() });
    hostOk ("save", vst3, second);

    // The reference XML is read straight from the chunk; the saved state must match it, and the
    // restored state must match the saved one, each within the numeric tolerance.
    const auto expected = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    const auto saved = HostProcess::stateElementOf (stateFile.getFile());
    const auto restored = HostProcess::stateElementOf (secondStateFile.getFile());
    ASSERT_NE (saved, nullptr);
    ASSERT_NE (restored, nullptr);
    expectSameState (*saved, *expected);
    expectSameState (*restored, *saved);
}

// Test names become VST3 and VST2, picked by the same pointer comparison with vst3.format.
INSTANTIATE_TEST_SUITE_P (Formats, DeliverableTest, ::testing::Values (vst3, vst2),
                          [] (const auto& test) { return std::string (test.param.format == vst3.format ? "VST3" : "VST2"); });

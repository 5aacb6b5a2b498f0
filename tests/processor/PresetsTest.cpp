/*
 * Exercises the Processor's presets. writePreset fills an XML element in writer order, and
 * savePresetFile writes it to disk through FileReplace. loadPresetFile, applyPresetText and
 * applyPreset read a preset back, clamping settings and snapping host values. The tests cover: the
 * GUI size, carried only by presets named DEFAULT; the legacy family tag and RMSplus3 attribute;
 * foreign or broken texts that change nothing; failed writes that keep the old file; the order of
 * syncs and rename; read-only targets; and a saved default.xml becoming the defaults of new
 * instances.
 */
#include "ProcessorFixture.h"

#include "processor/FileReplace.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
    // Builds a self-closing element text with the given attributes, under the processor's own tag
    // unless another tag is passed.
    juce::String preset (const juce::String& attributes, const juce::String& tag = "BrimvoldeOxlomaster")
    {
        return "<" + tag + " " + attributes + "/>";
    }
}

/** The owner's write bit, which root ignores but the file still carries. */
static bool ownerMayWrite (const juce::File& file)
{
    struct stat info {};
    // Reads the mode bits directly, because root may write whatever the bit says; a failed stat
    // counts as not writable.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

TEST_F (ProcessorTest, WrittenPresetHoldsRealUnitsInWriterOrder)
{
    Processor p;
    // TrimL is set through its normalised 0..1 value, so the host is notified of the change.
    p.floatParams[FloatParam::TrimL]->setValueNotifyingHost (p.floatParams[FloatParam::TrimL]->convertTo0to1 (-3.5f));
    p.settings[Setting::RiseVU]->setRealValue (300.4f);
    p.settings[Setting::LEDclipLevel]->setRealValue (-1.234f);
    p.setPresetName ("Mine");

    juce::XmlElement xml (Processor::getStateTagName());
    p.writePreset (xml);

    EXPECT_EQ (xml.getAttributeName (0), "presetname");
    EXPECT_EQ (xml.getAttributeName (1), "InstanceLabel");   // no GUIsize unless the name is DEFAULT
    // The total count pins the whole attribute set: adding or removing a single parameter or
    // setting changes it.
    EXPECT_EQ (xml.getNumAttributes(), 8 + 23 + 40);
    EXPECT_EQ (xml.getStringAttribute ("TrimL"), "-3.5");
    EXPECT_EQ (xml.getStringAttribute ("FilterHPF"), "20.0");
    EXPECT_EQ (xml.getStringAttribute ("FilterHPFtype"), "1");
    EXPECT_EQ (xml.getStringAttribute ("Link"), "0");
    // Each value is written to its own number of decimals: RiseVU's 300.4 becomes "300" and
    // LEDclipLevel's -1.234 becomes "-1.23".
    EXPECT_EQ (xml.getStringAttribute ("RiseVU"), "300");
    EXPECT_EQ (xml.getStringAttribute ("LEDclipLevel"), "-1.23");
    EXPECT_EQ (xml.getStringAttribute ("CalVU"), "-18.0");
    EXPECT_EQ (xml.getStringAttribute ("ShowPanel"), "1");
    EXPECT_FALSE (xml.hasAttribute ("lastpresetnumber"));

    p.setPresetName ("DEFAULT");
    juce::XmlElement withSize (Processor::getStateTagName());
    p.writePreset (withSize);
    EXPECT_EQ (withSize.getAttributeName (1), "GUIsize");
    EXPECT_EQ (withSize.getStringAttribute ("GUIsize"), "3");
}

TEST_F (ProcessorTest, PresetWrittenAndAppliedAgainReproducesEveryValue)
{
    Processor source;
    editEveryValue (source);

    const auto file = home.home().getChildFile ("full.xml");
    ASSERT_TRUE (source.savePresetFile (file));
    // The file starts with the XML declaration, a CRLF and a blank line, then the root tag.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<BrimvoldeOxlomaster"));

    Processor p;
    p.loadPresetFile (file);

    // Host parameters must come back to exactly the same normalised value.
    for (int i = 0; i < HostParam::count; ++i)
        EXPECT_EQ (p.getParameters()[i]->getValue(), source.getParameters()[i]->getValue()) << HostParam::table[(size_t) i].id;

    // Settings come back as written, to their number of decimals.
    const auto written = juce::parseXML (file);
    for (const auto& s : p.settings)
    {
        const auto expected = (float) written->getDoubleAttribute (s->name);
        // The tolerance of 1e-3, scaled by the value once its magnitude passes 1, covers the
        // rounding to the written decimals.
        EXPECT_NEAR (s->getRealValue(), expected, 1e-3f * juce::jmax (1.0f, std::abs (expected))) << s->name;
    }

    source.settings[Setting::RiseVU]->setRealValue (300.4f);
    juce::XmlElement rounded (Processor::getStateTagName());
    source.writePreset (rounded);
    p.applyPreset (rounded);
    // The written "300" reads back as exactly 300, not the 300.4 the source held.
    EXPECT_EQ (p.settings[Setting::RiseVU]->getRealValue(), 300.0f);

    expectSameDisplayValues (p, source);
    EXPECT_EQ (p.guiSize.load(), 3);             // only presets named DEFAULT carry it
    EXPECT_EQ (p.lastPresetNumber.load(), -1);   // the browser's business
}

TEST_F (ProcessorTest, PresetSettingsAreClampedAndHostValuesSnapped)
{
    Processor p;
    p.applyPresetText (preset (R"(presetname="x" RiseVU="5000" FallVU="-9" CalVU="nan" RmsWindow="1e999" FilterHPF="2")"
                               R"( TrimL="1.23" Monitor="42" DynEqType="-3" Link="yes" MuteL="0")"));
    // Each value out of range lands on an end of its range: 5000 → 1500, -9 → 150, "1e999" → 3000,
    // FilterHPF 2 → 5, Monitor 42 → the last index 8, DynEqType -3 → 0. "yes" reads as true, and
    // TrimL 1.23 snaps to 1.2.
    EXPECT_EQ (p.settings[Setting::RiseVU]->getRealValue(), 1500.0f);
    EXPECT_EQ (p.settings[Setting::FallVU]->getRealValue(), 150.0f);
    EXPECT_EQ (p.settings[Setting::CalVU]->getRealValue(), 0.0f);        // reads as 0, inside the range
    EXPECT_EQ (p.settings[Setting::RmsWindow]->getRealValue(), 3000.0f);
    EXPECT_EQ (p.floatParams[FloatParam::FilterHPF]->get(), 5.0f);
    EXPECT_NEAR (p.floatParams[FloatParam::TrimL]->get(), 1.2f, 1e-5f);
    EXPECT_EQ (p.choiceParams[ChoiceParam::Monitor]->getIndex(), 8);
    EXPECT_EQ (p.choiceParams[ChoiceParam::DynEqType]->getIndex(), 0);
    EXPECT_TRUE (p.boolParams[BoolParam::Link]->get());
}

TEST_F (ProcessorTest, PresetsNamedDefaultAloneCarryTheGuiSize)
{
    Processor p;
    p.applyPresetText (preset (R"(presetname="DEFAULT")"));
    // A DEFAULT preset without GUIsize sets the size to 0.
    EXPECT_EQ (p.guiSize.load(), 0);

    p.applyPresetText (preset (R"(presetname="DEFAULT" GUIsize="4")"));
    EXPECT_EQ (p.guiSize.load(), 4);

    p.applyPresetText (preset (R"(presetname="Other" GUIsize="1")"));
    // A preset with another name leaves the size as it was but still takes its own name. A preset
    // with no presetname clears the name.
    EXPECT_EQ (p.guiSize.load(), 4);
    EXPECT_EQ (p.getPresetName(), "Other");

    p.applyPresetText (preset ("Skin=\"3\""));
    EXPECT_EQ (p.getPresetName(), "");
}

TEST_F (ProcessorTest, PresetFamilyTagMapsMeterTypesAndRmsPlus3IsLegacyForRmsOffset)
{
    Processor p;
    p.applyPresetText (preset (R"(MeterType="2")", "BrimvoldeOxlo"));
    // Under the "BrimvoldeOxlo" tag MeterType 2 maps to 5; under the processor's own tag it stays
    // 2.
    EXPECT_EQ (p.meterType.load(), 5);
    p.applyPresetText (preset (R"(MeterType="2")"));
    EXPECT_EQ (p.meterType.load(), 2);
    p.applyPresetText (preset ("Skin=\"1\""));
    EXPECT_EQ (p.meterType.load(), 2);   // absent: unchanged

    p.applyPresetText (preset (R"(RMSplus3="0")"));
    // Where RMSplus3 is present it decides RmsOffset: 0 gives 0, and 1 gives 1 even when
    // RmsOffset="3" sits in the same preset.
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 0.0f);
    p.applyPresetText (preset (R"(RmsOffset="3" RMSplus3="1")"));
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 1.0f);
}

TEST_F (ProcessorTest, PresetsThatAreNotOursChangeNothing)
{
    Processor p;
    const auto before = stateOf (p);

    // The texts are: empty text, non-XML text, a foreign root tag, a declaration alone, and 100000
    // unclosed opening tags.
    const juce::String texts[] = {
        "", "not xml", preset (R"(presetname="x" TrimL="3")", "Whatever"), "<?xml version=\"1.0\"?>",
        juce::String::repeatedString ("<BrimvoldeOxlomaster>", 100000),
    };

    for (const auto& text : texts)
        p.applyPresetText (text);

    // A missing file and a folder each fail with their own message. Afterwards the state must
    // equal the one taken before all of these attempts.
    EXPECT_EQ (p.loadPresetFile (home.home().getChildFile ("missing.xml")).getErrorMessage(), "it does not exist");
    EXPECT_EQ (p.loadPresetFile (home.home()).getErrorMessage(), "it is a folder");
    EXPECT_EQ (stateOf (p), before);
}

TEST_F (ProcessorTest, FailedPresetWriteLeavesTheExistingFileAndReportsIt)
{
    Processor p;
    const auto file = home.home().getChildFile ("keep.xml");
    ASSERT_TRUE (p.savePresetFile (file));
    const auto original = file.loadFileAsString();

    // Limit the size of any file this process writes (root included): the
    // preset (a few kilobytes) then cannot be written in full.
    rlimit previous {};
    // The current limit is saved so that it can be put back afterwards.
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ is ignored, so writing past the limit fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const auto written = p.savePresetFile (file);

    // The limit and the handler are restored before any check, so a failed expectation cannot
    // leave the limit in force for later tests.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), original);
    // Only one file is left in the folder: no temporary file stays behind after the failed write.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);

    EXPECT_FALSE (p.savePresetFile (home.home().getChildFile ("no/such/folder/x.xml")));
    // A missing folder and a default-constructed File are refused as well.
    EXPECT_FALSE (p.savePresetFile (juce::File()));
}

TEST_F (ProcessorTest, PresetWriteSyncsTheFileBeforeItTakesTheNameAndTheFolderAfter)
{
    // A power cut must find the old file or the new one in full: the new
    // bytes reach the disk before the rename, the new name after it.
    using FileReplace::Step;
    std::vector<Step> steps;
    // The hook records each step. It is cleared before steps goes out of scope, because it
    // captures steps by reference.
    FileReplace::stepDone = [&steps] (Step step) { steps.push_back (step); };

    Processor p;
    const auto file = home.home().getChildFile ("synced.xml");
    const auto written = p.savePresetFile (file);
    const auto replaced = p.savePresetFile (file);
    const auto refused = p.savePresetFile (home.home().getChildFile ("no/such/folder/x.xml"));
    FileReplace::stepDone = nullptr;

    EXPECT_TRUE (written.wasOk() && replaced.wasOk());
    EXPECT_TRUE (refused.failed());
    const std::vector<Step> once { Step::write, Step::syncFile, Step::rename, Step::syncFolder };
    std::vector<Step> twice (once);
    twice.insert (twice.end(), once.begin(), once.end());
    // The refused save adds no step. Exactly two rounds of write, file sync, rename and folder
    // sync are therefore seen, one for the new file and one for the replacement.
    EXPECT_EQ (steps, twice);
}

TEST_F (ProcessorTest, SavingOverAReadOnlyPresetClearsTheFlag)
{
    Processor p;
    const auto file = home.home().getChildFile ("ro.xml");
    file.replaceWithText ("old");
    file.setReadOnly (true);
    // Precondition: the file really is read-only before the save.
    ASSERT_FALSE (ownerMayWrite (file));

    EXPECT_TRUE (p.savePresetFile (file));
    EXPECT_TRUE (ownerMayWrite (file));
    EXPECT_TRUE (file.loadFileAsString().contains ("BrimvoldeOxlomaster"));
}

TEST_F (ProcessorTest, SavedDefaultBecomesTheDefaultsOfNewInstancesAndResetsToIt)
{
    // What the preset browser's "save as default" does.
    Processor p;
    p.floatParams[FloatParam::FilterHPF]->setValueNotifyingHost (p.floatParams[FloatParam::FilterHPF]->convertTo0to1 (80.0f));
    p.guiSize = 5;
    p.setInstanceLabel ("Drums");
    p.setPresetName ("DEFAULT");
    home.dataFolder().createDirectory();   // the browser creates the folder
    // The browser's "save as default" writes default.xml into the data folder.
    ASSERT_TRUE (p.savePresetFile (home.dataFolder().getChildFile ("default.xml")));
    p.overlayDefaultPreset();
    // Overlaying the saved default and applying the state element makes 80 Hz the knob's reset
    // value.
    p.applyStateElement();
    EXPECT_EQ (p.knobResetValues[FloatParam::FilterHPF], 80.0f);

    // A new instance starts from default.xml: its parameters, GUI size, instance label and name.
    Processor fresh;
    EXPECT_EQ (fresh.floatParams[FloatParam::FilterHPF]->get(), 80.0f);
    EXPECT_EQ (fresh.guiSize.load(), 5);
    EXPECT_EQ (fresh.getInstanceLabel(), "Drums");
    EXPECT_EQ (fresh.getPresetName(), "DEFAULT");

    // "Reset to default": the state element applied as a preset.
    fresh.floatParams[FloatParam::FilterHPF]->setValueNotifyingHost (0.9f);
    fresh.guiSize = 1;
    fresh.lastPresetNumber = -1;
    fresh.overlayDefaultPreset();
    fresh.applyStateElement();
    // The reset applies the state element as a preset, which brings back 80 Hz and size 5 after
    // the edits above.
    fresh.applyPreset (fresh.stateElement);
    EXPECT_EQ (fresh.floatParams[FloatParam::FilterHPF]->get(), 80.0f);
    EXPECT_EQ (fresh.guiSize.load(), 5);
}

// Whatever the plug-in writes, as host state or preset file, it reads back whole: the
// XML guards count markup, not the characters of the texts the user typed.

#include "ProcessorFixture.h"

#include "processor/SafeXml.h"

namespace
{
/** Labels of the greatest allowed length, made of what the guards once counted or
    what escaping makes longer. */
const juce::String longestLabels[] = {
    juce::String::repeatedString ("=", Processor::maxInstanceLabelLength),
    juce::String::repeatedString ("='", Processor::maxInstanceLabelLength / 2),
    juce::String::repeatedString ("<\"&>", Processor::maxInstanceLabelLength / 4),
};

void expectSameHostParameters (Processor& actual, Processor& expected)
{
    for (int i = 0; i < HostParam::count; ++i)
        EXPECT_EQ (actual.getParameters()[i]->getValue(), expected.getParameters()[i]->getValue()) << HostParam::table[(size_t) i].id;
}
} // namespace

TEST_F (ProcessorTest, StatesAndPresetsWithTheLongestLabelLoadAgain)
{
    for (const auto& label : longestLabels)
    {
        SCOPED_TRACE (label.substring (0, 8));
        Processor edited;
        editEveryValue (edited);
        edited.setInstanceLabel (label);
        ASSERT_EQ (edited.getInstanceLabel(), label);

        const auto state = stateOf (edited);
        Processor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        expectSameHostParameters (restored, edited);
        expectSameDisplayValues (restored, edited);

        edited.setPresetName ("Long");
        const auto file = home.dataFolder().getChildFile ("UserPresets/Long.xml");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (edited.savePresetFile (file));

        Processor listing;
        ASSERT_EQ (listing.userPresetNames, juce::StringArray ({ "Long" }));
        listing.loadPresetFile (file);
        expectSameHostParameters (listing, edited);
        expectSameDisplayValues (listing, edited);
        file.deleteFile();
    }
}

TEST_F (ProcessorTest, LabelsAreCutToTheLongestAllowedAlsoFromOlderStates)
{
    const auto tooLong = juce::String::repeatedString ("=", 4100);
    const auto cut = tooLong.substring (0, Processor::maxInstanceLabelLength);

    Processor p;
    p.setInstanceLabel (tooLong);
    EXPECT_EQ (p.getInstanceLabel(), cut);

    // A project saved with a longer label keeps every other value.
    Processor edited;
    editEveryValue (edited);
    auto xml = stateXmlOf (edited);
    xml->setAttribute ("InstanceLabel", tooLong);
    Processor restored;
    restore (restored, *xml);
    expectSameHostParameters (restored, edited);
    EXPECT_EQ (restored.getInstanceLabel(), cut);
    EXPECT_EQ (restored.getPresetName(), edited.getPresetName());

    restored.setInstanceLabel ({});
    restored.applyPresetText (xml->toString());
    EXPECT_EQ (restored.getInstanceLabel(), cut);
}

TEST_F (ProcessorTest, PresetTooLargeToLoadAgainIsNotSavedAndSaysSo)
{
    Processor p;
    p.setPresetName (juce::String::repeatedString ("x", (int) SafeXml::maxXmlFileBytes));
    const auto file = home.home().getChildFile ("huge.xml");
    EXPECT_FALSE (p.savePresetFile (file));
    EXPECT_FALSE (file.exists());
}

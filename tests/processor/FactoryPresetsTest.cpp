/*
 * Checks the factory presets as raw text and as applied to a Processor. Each text must be one line
 * of XML with the expected tag, name and category, a MeterType only where the preset carries one,
 * then the host parameters in table order. A constructed Processor must hold those texts at the
 * head of its preset list. Applying a text by index must change only what that preset carries. The
 * expected table is indexed like FactoryPresets::texts and the preset list, so reordering either
 * breaks every test here.
 */
#include "ProcessorFixture.h"

#include "processor/FactoryPresets.h"

namespace
{
    struct Expected
    {
        const char* name;
        int category;
        const char* tag;
        // With -1 the host parameters start at attribute index 2 instead of 3.
        int meterType;   // -1: not carried
    };

    // The first ten rows (category 0) are meter presets and the last seven (category 1) are mixing
    // presets; the tests below pick presets by these indices.
    const Expected expected[] = {
        { "Standard VU", 0, "BrimvoldeOxlo", 0 },
        { "PPM Type I - DIN", 0, "BrimvoldeOxlo", 1 },
        { "PPM Type I - Nordic", 0, "BrimvoldeOxlomaster", 4 },
        { "PPM Type IIa - BBC", 0, "BrimvoldeOxlomaster", 2 },
        { "PPM Type IIa - EBU", 0, "BrimvoldeOxlomaster", 3 },
        { "Standard RMS-Meter", 0, "BrimvoldeOxlo", 5 },
        { "RMS-Meter +3dB (AES-17)", 0, "BrimvoldeOxlo", 5 },
        { "K-12 Meter", 0, "BrimvoldeOxlo", 5 },
        { "K-14 Meter", 0, "BrimvoldeOxlo", 5 },
        { "K-20 Meter", 0, "BrimvoldeOxlo", 5 },
        { "Subtle Widening", 1, "BrimvoldeOxlo", 0 },
        { "Basic Tracking", 1, "BrimvoldeOxlomaster", 0 },
        { "HiPass 80Hz", 1, "BrimvoldeOxlomaster", 0 },
        { "Faux Guitar-Cab", 1, "BrimvoldeOxlomaster", -1 },
        { "Female De-Ess", 1, "BrimvoldeOxlomaster", -1 },
        { "Male De-Ess", 1, "BrimvoldeOxlomaster", -1 },
        { "Mono Maker 80Hz", 1, "BrimvoldeOxlomaster", -1 },
    };

    // Reads from presetList rather than FactoryPresets::texts, so the Processor's stored copies
    // are what get applied.
    void applyFactory (Processor& p, int index)
    {
        p.applyPresetText (p.presetList[index]);
    }
}

TEST_F (ProcessorTest, FactoryPresetsAreOneLineTextsInTheirOrder)
{
    ASSERT_EQ (FactoryPresets::count, 17);

    for (int i = 0; i < FactoryPresets::count; ++i)
    {
        const juce::String text (FactoryPresets::texts[(size_t) i]);
        const auto& e = expected[i];
        SCOPED_TRACE (e.name);

        // The declaration and root element are joined by a single space, and the tag is followed
        // by a space. For index 0 the text must begin with the declaration, a space, then
        // "<BrimvoldeOxlo ".
        EXPECT_TRUE (text.startsWith (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + e.tag + " "));
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));

        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        // Attribute order is checked by position, not just presence.
        EXPECT_EQ (xml->getAttributeName (0), "presetname");
        EXPECT_EQ (xml->getStringAttribute ("presetname"), e.name);
        EXPECT_EQ (xml->getAttributeName (1), "presetcategory");
        EXPECT_EQ (xml->getIntAttribute ("presetcategory"), e.category);
        EXPECT_EQ (xml->getNumChildElements(), 0);

        // "MeterType" when carried, then all 23 host parameters in host order.
        auto next = 2;
        if (e.meterType >= 0)
        {
            EXPECT_EQ (xml->getAttributeName (next++), "MeterType");
            EXPECT_EQ (xml->getIntAttribute ("MeterType"), e.meterType);
        }

        for (const auto& d : HostParam::table)
            EXPECT_EQ (xml->getAttributeName (next++), d.id);

        // No factory preset carries the GUI size or the last preset number, so applying one leaves
        // guiSize alone.
        EXPECT_FALSE (xml->hasAttribute ("GUIsize"));
        EXPECT_FALSE (xml->hasAttribute ("lastpresetnumber"));
    }
}

TEST_F (ProcessorTest, FactoryPresetsLeadThePresetList)
{
    Processor p;
    ASSERT_EQ (p.numPresets, 17);
    ASSERT_EQ (p.presetList.size(), 17);
    ASSERT_EQ (p.factoryPresetTexts.size(), 17);

    for (int i = 0; i < 17; ++i)
    {
        ASSERT_NE (p.factoryPresets[(size_t) i], nullptr);
        EXPECT_EQ (p.factoryPresets[(size_t) i]->getStringAttribute ("presetname"), expected[i].name);
        EXPECT_EQ (p.presetList[i], p.factoryPresetTexts[i]);
        // The stored copies differ from the raw texts: a CRLF blank line follows the declaration
        // instead of the single space.
        EXPECT_TRUE (p.presetList[i].startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<"));
    }

    // Rebuilding must not append the factory entries a second time.
    p.rebuildPresetList();
    EXPECT_EQ (p.numPresets, 17);
}

TEST_F (ProcessorTest, MeterFactoryPresetsSelectTheirMeters)
{
    // Family tags map only 0, 1 and 2; a family "5" stays RMS.
    const int meterTypes[] = { 0, 1, 4, 2, 3, 5, 5, 5, 5, 5 };
    // These are expected after presetting 3. For example, index 5 (Standard RMS-Meter) gives 0 and
    // index 9 (K-20 Meter) gives 4.
    const float rmsOffsets[] = { 1, 1, 1, 1, 1, 0, 1, 2, 3, 4 };

    for (int i = 0; i < 10; ++i)
    {
        Processor p;
        // Every preset except K-14 Meter must visibly replace this 3.
        p.settings[Setting::RmsOffset]->setRealValue (3.0f);
        applyFactory (p, i);
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (p.meterType.load(), meterTypes[i]);
        EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), rmsOffsets[i]);
        EXPECT_EQ (p.getPresetName(), expected[i].name);
        EXPECT_EQ (p.guiSize.load(), 3);   // none is named DEFAULT
        EXPECT_EQ (p.floatParams[FloatParam::DynEqDepth]->get(), 100.0f);
    }

    // K-20 Meter carries calibration and RMS display settings as well as its meter type.
    Processor k20;
    applyFactory (k20, 9);
    EXPECT_EQ (k20.settings[Setting::CalNordic]->getRealValue(), -16.4f);
    EXPECT_EQ (k20.settings[Setting::RmsRedThreshold]->getRealValue(), 4.0f);
    EXPECT_EQ (k20.settings[Setting::RMSanalog]->getRealValue(), 0.0f);
}

TEST_F (ProcessorTest, MixingFactoryPresetsChangeOnlyWhatTheyCarry)
{
    // None of these values is set by Female De-Ess, so finding 2, 42 and 3 afterwards proves the
    // preset left them alone.
    Processor p;
    p.meterType = 2;
    p.settings[Setting::RiseBBC]->setRealValue (42.0f);
    p.settings[Setting::RmsOffset]->setRealValue (3.0f);
    applyFactory (p, 14);   // Female De-Ess

    EXPECT_EQ (p.getPresetName(), "Female De-Ess");
    EXPECT_EQ (p.meterType.load(), 2);
    EXPECT_EQ (p.settings[Setting::RiseBBC]->getRealValue(), 42.0f);
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 3.0f);
    EXPECT_TRUE (p.boolParams[BoolParam::DynEqOn]->get());
    EXPECT_EQ (p.floatParams[FloatParam::DynEqFreq]->get(), 7200.0f);
    EXPECT_EQ (p.floatParams[FloatParam::DynEqDepth]->get(), 40.0f);
    EXPECT_EQ (p.choiceParams[ChoiceParam::FilterHPFtype]->getIndex(), 0);
    EXPECT_EQ (p.settings[Setting::ShowPanel]->getRealValue(), 1.0f);

    // Applied on top of Female De-Ess, so only the values this preset sets are checked.
    applyFactory (p, 13);   // Faux Guitar-Cab
    EXPECT_EQ (p.floatParams[FloatParam::TrimL]->get(), 2.0f);
    EXPECT_TRUE (p.boolParams[BoolParam::Link]->get());
    EXPECT_EQ (p.choiceParams[ChoiceParam::FilterLPFtype]->getIndex(), 3);
    EXPECT_EQ (p.floatParams[FloatParam::FilterLPF]->get(), 3500.0f);
    EXPECT_EQ (p.choiceParams[ChoiceParam::DynEqType]->getIndex(), 1);

    applyFactory (p, 10);   // Subtle Widening: family tag, MeterType 0
    EXPECT_EQ (p.meterType.load(), 0);
    // -0.2 has no exact float form, so it is compared within a tolerance.
    EXPECT_NEAR (p.floatParams[FloatParam::TrimMid]->get(), -0.2f, 1e-5f);
    EXPECT_EQ (p.displayDuo.load(), 1);

    applyFactory (p, 11);   // Basic Tracking
    EXPECT_EQ (p.settings[Setting::ReadoutHoldTimeInf]->getRealValue(), 1.0f);
    // Basic Tracking carries the same Nordic calibration as K-20 Meter.
    EXPECT_EQ (p.settings[Setting::CalNordic]->getRealValue(), -16.4f);

    applyFactory (p, 16);   // Mono Maker 80Hz
    EXPECT_TRUE (p.boolParams[BoolParam::MonoMakerOn]->get());
    EXPECT_EQ (p.floatParams[FloatParam::MonoMakerAmountPct]->get(), 100.0f);
}

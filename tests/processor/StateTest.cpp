/*
 * Pins the saved state format and the rules for restoring it. It checks the chunk header and
 * attribute order that a fresh processor writes, a round trip into a second instance, and what
 * restoring must leave untouched. It also covers how family-tagged states map meter types, and how
 * display values, unparsable numbers and the RMSplus3 key are read. Chunks that fail the framing
 * or root-tag checks must change nothing, while framed but damaged chunks apply what they hold.
 * Change is measured by comparing whole saved chunks from stateOf, using the fixture's stateXmlOf,
 * editEveryValue and restore helpers.
 */
#include "ProcessorFixture.h"

namespace
{
    const char* const floatIds[] = { "TrimL", "TrimR", "TrimMid", "TrimSide", "FilterHPF", "FilterLPF",
                                     "DynEqFreq", "DynEqDepth", "MonoMakerFreq", "MonoMakerAmountPct" };
}

TEST_F (ProcessorTest, FreshStateHoldsNormalisedValuesInWriterOrder)
{
    Processor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const char*> (block.getData());

    // Four magic bytes, a four-byte length and a trailing zero take 9 bytes, so any text at all
    // needs more.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The stored length counts only the text, which is the chunk size minus the 8 header bytes and
    // the terminating zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    // The text starts at byte 8 and, being zero-terminated, can be read as a C string.
    EXPECT_TRUE (juce::String (bytes + 8).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <BrimvoldeOxlomaster "));

    const auto xml = stateXmlOf (p);
    ASSERT_NE (xml, nullptr);

    // Attribute order as written: preset name and display or text values, then floats, choices and
    // bools, then every Setting row in table order, with lastpresetnumber last.
    juce::StringArray order { "presetname", "GUIsize", "InstanceLabel", "Skin", "MeterType", "InPlaceButtonState",
                              "Weighting", "DisplayDuo", "DisplaySolo" };
    order.addArray (juce::StringArray (floatIds, 10));
    order.addArray ({ "Monitor", "FilterHPFtype", "FilterLPFtype", "DynEqType", "Link", "PolarityL", "PolarityR",
                      "MuteL", "MuteR", "FilterOn", "DynEqOn", "DynEqListen", "MonoMakerOn" });
    for (const auto& d : Setting::table)
        order.add (d.name);
    order.add ("lastpresetnumber");

    // Checking the count first keeps the indexed comparisons below in range.
    ASSERT_EQ (xml->getNumAttributes(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);

    // Parameter and setting values are saved normalised, not in real units: TrimL's default is
    // 0.5, and FilterHPF and RiseVU are fractions of their ranges, checked with a tolerance.
    EXPECT_EQ (xml->getStringAttribute ("TrimL"), "0.5");
    EXPECT_NEAR (xml->getDoubleAttribute ("FilterHPF"), std::sqrt (15.0 / 3595.0), 1e-6);
    EXPECT_NEAR (xml->getDoubleAttribute ("RiseVU"), 150.0 / 1350.0, 1e-6);
    EXPECT_EQ (xml->getStringAttribute ("GUIsize"), "3");
    EXPECT_EQ (xml->getStringAttribute ("lastpresetnumber"), "-1");
    // Choices are saved as normalised numbers, bools as 0.0 or 1.0, and GUIsize and
    // lastpresetnumber as plain integers.
    EXPECT_EQ (xml->getStringAttribute ("FilterHPFtype"), "0.25");
    EXPECT_EQ (xml->getStringAttribute ("Link"), "0.0");
    EXPECT_EQ (xml->getStringAttribute ("ShowPanel"), "1.0");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "DEFAULT");
    EXPECT_EQ (xml->getStringAttribute ("InPlaceButtonState"), "1");
}

TEST_F (ProcessorTest, StateRoundTripReproducesEveryValueInAFreshInstance)
{
    Processor edited;
    editEveryValue (edited);
    const auto block = stateOf (edited);

    Processor fresh;
    fresh.setStateInformation (block.getData(), (int) block.getSize());

    // Host parameter values must match exactly. Settings pass through normalised text, so they are
    // compared within 1e-3.
    for (int i = 0; i < HostParam::count; ++i)
        EXPECT_EQ (fresh.getParameters()[i]->getValue(), edited.getParameters()[i]->getValue()) << HostParam::table[(size_t) i].id;

    for (size_t row = 0; row < fresh.settings.size(); ++row)
        EXPECT_NEAR (fresh.settings[row]->getRealValue(), edited.settings[row]->getRealValue(), 1e-3f) << Setting::table[row].name;

    expectSameDisplayValues (fresh, edited);
    EXPECT_EQ (fresh.guiSize.load(), edited.guiSize.load());
    EXPECT_EQ (fresh.lastPresetNumber.load(), edited.lastPresetNumber.load());

    // The restored state saves as the same state.
    EXPECT_TRUE (stateXmlOf (fresh)->isEquivalentTo (stateXmlOf (edited).get(), false));
}

TEST_F (ProcessorTest, RestoringLeavesTheStateElementAndKnobResetValuesAlone)
{
    Processor edited;
    editEveryValue (edited);
    Processor p;
    // Captured before the restore, so that any write into either of them by setStateInformation
    // shows up.
    const auto before = p.stateElement.toString();
    const auto knobs = p.knobResetValues;

    const auto block = stateOf (edited);
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (p.stateElement.toString(), before);
    EXPECT_EQ (p.knobResetValues, knobs);
}

TEST_F (ProcessorTest, FamilyStatesMapTheirThreeMeterTypes)
{
    struct Case { const char* tag; int stored, expected; };
    // A family tag in any case maps a stored 2 to 5 and keeps the other values; a master tag in
    // any case keeps 2 as 2.
    const Case cases[] = {
        { "BrimvoldeOxlo", 0, 0 },       { "BrimvoldeOxlo", 1, 1 },       { "BrimvoldeOxlo", 2, 5 },
        { "BrimvoldeOxlo", 4, 4 },       { "brimvoldeoxlo", 2, 5 },       { "BrimvoldeOxlomaster", 2, 2 },
        { "BRIMVOLDEOXLOMASTER", 4, 4 },
    };

    for (const auto& c : cases)
    {
        Processor p;
        restore (p, juce::String ("<") + c.tag + " MeterType=\"" + juce::String (c.stored) + "\"/>");
        EXPECT_EQ (p.meterType.load(), c.expected) << c.tag << " " << c.stored;
    }
}

TEST_F (ProcessorTest, StateCapsDisplayValuesFromAboveAndDefaultsAbsentOnes)
{
    Processor p;
    // Every value here is above its cap: GUIsize 9 becomes 5, Weighting 7 becomes 5, DisplayDuo 3
    // becomes 1 and DisplaySolo 9 becomes 2. Skin 12 is stored raw while skinIndex clamps it to 7.
    restore (p, R"(<BrimvoldeOxlomaster GUIsize="9" Weighting="7" DisplayDuo="3" DisplaySolo="9" Skin="12" MeterType="9"/>)");
    EXPECT_EQ (p.guiSize.load(), 5);
    EXPECT_EQ (p.weighting.load(), 5);
    EXPECT_EQ (p.displayDuo.load(), 1);
    EXPECT_EQ (p.displaySolo.load(), 2);
    EXPECT_EQ (p.skin.load(), 12);          // kept as read; users go through skinIndex()
    EXPECT_EQ (p.skinIndex(), 7);
    EXPECT_EQ (p.meterTypeIndex(), 5);

    // Negative values are clamped from below only by the index accessors, which give 0.
    restore (p, R"(<BrimvoldeOxlomaster GUIsize="-4" Skin="-1"/>)");
    EXPECT_EQ (p.guiSizeIndex(), 0);
    EXPECT_EQ (p.skinIndex(), 0);

    // An accepted state without display attributes sets them to zero.
    p.inPlaceButtonState = false;
    restore (p, "<BrimvoldeOxlomaster/>");
    EXPECT_EQ (p.getPresetName(), "PRESETS");
    EXPECT_EQ (p.getInstanceLabel(), "");
    EXPECT_EQ (p.lastPresetNumber.load(), 0);
    EXPECT_EQ (p.guiSize.load(), 0);
    EXPECT_EQ (p.skin.load(), 0);
    EXPECT_FALSE (p.inPlaceButtonState.load());   // only set when present
}

TEST_F (ProcessorTest, LegacyRmsPlus3KeyOverridesRmsOffset)
{
    Processor p;
    // When RMSplus3 is present its 0 or 1 wins over RmsOffset, whichever way the two disagree.
    restore (p, R"(<BrimvoldeOxlomaster RmsOffset="0" RMSplus3="1"/>)");
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 1.0f);

    restore (p, R"(<BrimvoldeOxlomaster RmsOffset="1" RMSplus3="0"/>)");
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 0.0f);

    // Without RMSplus3, RmsOffset is read as a normalised value: 0.75 restores as 3.
    restore (p, R"(<BrimvoldeOxlomaster RmsOffset="0.75"/>)");
    EXPECT_EQ (p.settings[Setting::RmsOffset]->getRealValue(), 3.0f);
}

TEST_F (ProcessorTest, StateNumbersAreClampedAndUnparsableOnesCountAsZero)
{
    Processor p;
    // Values are normalised and unparsable text counts as zero. So TrimL "nan", TrimSide "abc" and
    // TrimMid "-0" all land on the minimum of -24, and "1e999" clamps to 1, giving the maximum of
    // 24. FilterHPF "-5" clamps to its minimum of 5 and Monitor "2" clamps to its last index, 8.
    // Link reads true at 0.7 and MuteL false at 0.2.
    restore (p, R"(<BrimvoldeOxlomaster TrimL="nan" TrimR="1e999" TrimMid="-0" TrimSide="abc" FilterHPF="-5")"
                R"( Monitor="2" DynEqType="0.5" Link="0.7" MuteL="0.2" RiseVU="nan" FallVU="1e999" CalVU="-3"/>)");

    EXPECT_EQ (p.floatParams[FloatParam::TrimL]->get(), -24.0f);
    EXPECT_EQ (p.floatParams[FloatParam::TrimR]->get(), 24.0f);
    EXPECT_EQ (p.floatParams[FloatParam::TrimMid]->get(), -24.0f);
    EXPECT_EQ (p.floatParams[FloatParam::TrimSide]->get(), -24.0f);
    EXPECT_EQ (p.floatParams[FloatParam::FilterHPF]->get(), 5.0f);
    EXPECT_EQ (p.choiceParams[ChoiceParam::Monitor]->getIndex(), 8);
    EXPECT_EQ (p.choiceParams[ChoiceParam::DynEqType]->getIndex(), 2);   // 1.5 snaps to 2
    EXPECT_TRUE (p.boolParams[BoolParam::Link]->get());
    EXPECT_FALSE (p.boolParams[BoolParam::MuteL]->get());
    // The settings follow the same rule: RiseVU "nan" gives its minimum of 150, FallVU "1e999" its
    // maximum of 1500, and CalVU "-3" its minimum of -24.
    EXPECT_EQ (p.settings[Setting::RiseVU]->getRealValue(), 150.0f);
    EXPECT_EQ (p.settings[Setting::FallVU]->getRealValue(), 1500.0f);
    EXPECT_EQ (p.settings[Setting::CalVU]->getRealValue(), -24.0f);
}

TEST_F (ProcessorTest, ChunksThatAreNotOursChangeNothing)
{
    Processor edited;
    editEveryValue (edited);
    const auto good = stateOf (edited);
    const auto* goodBytes = static_cast<const char*> (good.getData());

    // Copies the good chunk and overwrites only the length field at bytes 4..7 in little-endian
    // order.
    const auto withLength = [&good] (juce::uint32 length)
    {
        auto copy = good;
        auto le = juce::ByteOrder::swapIfBigEndian (length);
        copy.copyFrom (&le, 4, 4);
        return copy;
    };

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'W';

    // Correctly framed text whose root tag is not ours must be rejected even though it holds a
    // known attribute.
    juce::MemoryBlock text;
    text.append ("VC2!", 4);
    const juce::uint32 length = 40;
    text.append (&length, 4);
    text.append ("<?xml version=\"1.0\"?> <Whatever TrimL=\"1\"/>", 40);

    // Keeps the good header, including its original length, in front of text that is not XML.
    juce::MemoryBlock notXml;
    notXml.append (goodBytes, 8);
    notXml.append ("TrimL=1 this is not xml at all............................", 56);

    // A lead byte claiming more bytes than are left, inside a quoted value near the
    // end: the parser must not step past the text. Four lengths, so that one of them
    // ends its string's allocation right after the terminator.
    const auto strayLeadByte = [] (int spaces)
    {
        // The element is never closed, and no terminating zero is appended, so the invalid byte
        // sits right against the end of the chunk.
        const auto xml = "<BrimvoldeOxlomaster" + std::string ((size_t) spaces, ' ') + "TrimL=\"\xff\">";
        juce::MemoryBlock chunk;
        chunk.append ("VC2!", 4);
        const auto n = (juce::uint32) xml.size();
        chunk.append (&n, 4);
        chunk.append (xml.data(), xml.size());
        return chunk;
    };

    const std::pair<const char*, juce::MemoryBlock> chunks[] = {
        { "empty", {} },
        { "header only", juce::MemoryBlock (goodBytes, 8) },
        { "wrong magic", wrongMagic },
        { "length 0", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "another root tag", text },
        { "not xml", notXml },
        { "not UTF-8", strayLeadByte (1) },
        { "not UTF-8", strayLeadByte (2) },
        { "not UTF-8", strayLeadByte (3) },
        { "not UTF-8", strayLeadByte (4) },
    };

    // Each case gets a fresh processor, and its whole saved state before and after the restore
    // must be identical.
    for (const auto& [what, chunk] : chunks)
    {
        Processor p;
        const auto before = stateOf (p);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (stateOf (p), before) << what;
    }

    Processor p;
    const auto before = stateOf (p);
    // A null pointer with a positive size and a negative size must both be ignored.
    p.setStateInformation (nullptr, 100);
    p.setStateInformation (goodBytes, -5);
    EXPECT_EQ (stateOf (p), before);
}

TEST_F (ProcessorTest, DamagedButFramedChunksApplyWhatTheyHold)
{
    Processor edited;
    editEveryValue (edited);
    const auto good = stateOf (edited);

    // A stored length beyond the data reads what is there.
    auto longer = good;
    // The stored length claims far more bytes than follow, yet the restore must equal the chunk it
    // came from.
    const auto huge = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x7fffffff);
    longer.copyFrom (&huge, 4, 4);

    Processor p;
    p.setStateInformation (longer.getData(), (int) longer.getSize());
    EXPECT_EQ (stateOf (p), good);

    // Invalid UTF-8, ending in a truncated multi-byte sequence: the decoder
    // must stay inside the chunk, and the state applies or changes nothing.
    juce::MemoryBlock bad;
    bad.append ("VC2!", 4);
    // After TrimL, the label value and the tail hold invalid or truncated multi-byte sequences.
    const std::string xml = "<BrimvoldeOxlomaster TrimL=\"0.25\" InstanceLabel=\"\xff\xfe\xc3\"/>\xf0";
    const auto n = (juce::uint32) xml.size();
    bad.append (&n, 4);
    bad.append (xml.data(), xml.size());

    Processor q;
    const auto before = stateOf (q);
    q.setStateInformation (bad.getData(), (int) bad.getSize());
    // A TrimL of 0.25 normalised restores as -12; either the chunk applied or nothing changed at
    // all.
    EXPECT_TRUE (q.floatParams[FloatParam::TrimL]->get() == -12.0f || stateOf (q) == before);

    // Labels in any script survive a round trip.
    q.setInstanceLabel (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93 \xf0\x9f\x8e\xb8"));
    const auto labelled = stateOf (q);
    Processor r;
    r.setStateInformation (labelled.getData(), (int) labelled.getSize());
    EXPECT_EQ (r.getInstanceLabel(), q.getInstanceLabel());
}

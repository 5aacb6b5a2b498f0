// The state element (built-in defaults overlaid by default.xml) and the host
// state: every current value, host parameters and settings normalised to
// 0..1, display values raw, in JUCE's binary XML framing.

#include "processor/Processor.h"

#include "processor/NumberText.h"
#include "processor/SafeXml.h"

#include <cmath>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;   // "VC2!" little-endian

    /** JUCE's getXmlFromBinary, with the text decoded from a zero-padded copy
        (a truncated UTF-8 sequence at the end must not make the decoder read
        past the host's buffer) and parsed through SafeXml. */
    std::unique_ptr<juce::XmlElement> parseBinaryXml (const void* data, int sizeInBytes)
    {
        // The header is eight bytes, a magic word and then the stored text length, so a buffer of
        // eight bytes or fewer holds no text at all.
        if (data == nullptr || sizeInBytes <= 8)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
            return nullptr;

        // The length is read as unsigned and cast to int, so a stored length above the int range
        // turns negative and is refused just below.
        const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (storedLength <= 0)
            return nullptr;

        // The smaller of the host's bytes after the header and the stored length is copied, so
        // neither can make the copy overrun. For example, 100 bytes holding a stored length of 200
        // give 92. The four extra bytes of the block stay zero.
        const auto length = juce::jmin (sizeInBytes - 8, storedLength);
        juce::MemoryBlock text ((size_t) length + 4, true);
        text.copyFrom (bytes + 8, 0, (size_t) length);

        return SafeXml::parseXmlText (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), length));
    }
}

int Processor::meterTypeFromFamily (int familyMeterType)
{
    // Family meter type 2 is stored as 5; every other value passes through unchanged.
    return familyMeterType == 2 ? 5 : familyMeterType;
}

juce::String Processor::getStateTagName()
{
    return juce::String ("Brimvolde") + "Oxlomaster";
}

juce::String Processor::getFamilyTagName()
{
    return "BrimvoldeOxlo";
}

void Processor::applyStateElement()
{
    // Only floating host parameters take their knob reset value from the state element.
    for (const auto& d : HostParam::table)
        if (d.kind == HostParam::Kind::floating)
            knobResetValues[(size_t) d.slot] = floatDefaultFromStateElement (d);

    for (auto& record : settingRecords)
    {
        if (! stateElement.hasAttribute (record.name))
            continue;

        // A text that is not a number reads as 0. A value outside the record's range, infinities
        // included, leaves the record's earlier value in place.
        const auto value = SafeXml::toFloat (SafeXml::readNumber (stateElement, record.name, 0.0));

        if (value >= record.minValue && value <= record.maxValue)
            record.value = value;
    }

    const auto readInt = [this] (const char* name, std::atomic<int>& target)
    {
        // An absent key leaves the target's current value untouched.
        if (stateElement.hasAttribute (name))
            target.store (stateElement.getIntAttribute (name), relaxed);
    };

    readInt ("GUIsize", guiSize);

    if (stateElement.hasAttribute ("InstanceLabel"))
        setInstanceLabel (stateElement.getStringAttribute ("InstanceLabel"));

    readInt ("Skin", skin);
    readInt ("MeterType", meterType);
    readInt ("DisplaySolo", displaySolo);
    readInt ("DisplayDuo", displayDuo);

    if (stateElement.hasAttribute ("InPlaceButtonState"))
        inPlaceButtonState.store (stateElement.getBoolAttribute ("InPlaceButtonState"), relaxed);

    readInt ("Weighting", weighting);
}

void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (getStateTagName());
    // The preset is written first; any attribute set again below replaces its value in the element
    // and keeps its place.
    writePreset (xml);

    // The preset holds the other display values already, raw; the state adds
    // these two (GUIsize keeps its early place when the name is "DEFAULT").
    xml.setAttribute ("lastpresetnumber", lastPresetNumber.load (relaxed));
    xml.setAttribute ("GUIsize", guiSize.load (relaxed));

    for (auto* p : floatParams)
    {
        const auto& range = p->getNormalisableRange();
        // The value is snapped to a legal step before normalising, so the state never holds an
        // off-step value.
        NumberText::setAttribute (xml, p->paramID, (double) range.convertTo0to1 (range.snapToLegalValue (p->get())));
    }

    for (auto* p : choiceParams)
        NumberText::setAttribute (xml, p->paramID, (double) p->getNormalisableRange().convertTo0to1 ((float) p->getIndex()));

    for (auto* p : boolParams)
        NumberText::setAttribute (xml, p->paramID, p->get() ? 1.0 : 0.0);

    // Settings store their normalised value, matching how applyValueAttributes reads them when the
    // units are normalised.
    for (const auto& setting : settings)
        NumberText::setAttribute (xml, setting->name, (double) setting->getValue());

    copyXmlToBinary (xml, destData);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = parseBinaryXml (data, sizeInBytes);

    // Data that does not parse, or carries neither tag, leaves every value as it was.
    if (xml == nullptr)
        return;

    const auto isFamily = SafeXml::tagIs (*xml, getFamilyTagName());

    if (! isFamily && ! SafeXml::tagIs (*xml, getStateTagName()))
        return;

    setInstanceLabel (xml->getStringAttribute ("InstanceLabel"));
    // getIntAttribute gives 0 for a missing key, so state without these keys resets them to 0.
    lastPresetNumber.store (xml->getIntAttribute ("lastpresetnumber"), relaxed);

    if (xml->hasAttribute ("InPlaceButtonState"))
        inPlaceButtonState.store (xml->getBoolAttribute ("InPlaceButtonState"), relaxed);

    // The value is capped at the last valid choice. For example, a stored 9 with four weightings
    // becomes 3.
    weighting.store (juce::jmin (xml->getIntAttribute ("Weighting"), numWeightings - 1), relaxed);
    guiSize.store (juce::jmin (xml->getIntAttribute ("GUIsize"), numGuiSizes - 1), relaxed);
    displayDuo.store (juce::jmin (xml->getIntAttribute ("DisplayDuo"), numDisplayDuoModes - 1), relaxed);
    displaySolo.store (juce::jmin (xml->getIntAttribute ("DisplaySolo"), numDisplaySoloModes - 1), relaxed);
    skin.store (xml->getIntAttribute ("Skin"), relaxed);

    const auto name = xml->getStringAttribute ("presetname");
    // An empty or missing name falls back to "PRESETS".
    setPresetName (name.isEmpty() ? juce::String ("PRESETS") : name);

    const auto m = xml->getIntAttribute ("MeterType");
    meterType.store (isFamily ? meterTypeFromFamily (m) : m, relaxed);

    applyValueAttributes (*xml, ValueUnits::normalised);
}

void Processor::applyValueAttributes (const juce::XmlElement& xml, ValueUnits units)
{
    const bool normalised = units == ValueUnits::normalised;

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        // Attributes that name no host parameter are skipped. The table index also indexes
        // getParameters(), so both lists must keep the same order.
        const auto index = HostParam::indexOf (xml.getAttributeName (i));

        if (index < 0)
            continue;

        const auto& d = HostParam::table[(size_t) index];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[index]);
        const auto& range = p->getNormalisableRange();
        const auto& text = xml.getAttributeValue (i);

        // A normalised value lands on the nearest legal value of the range.
        const auto fromNormalised = [&] { return range.snapToLegalValue (range.convertFrom0to1 (SafeXml::clampUnit (SafeXml::toFloat (text.getDoubleValue())))); };

        switch (d.kind)
        {
            case HostParam::Kind::floating:
            {
                auto* f = floatParams[(size_t) d.slot];
                const auto parsed = text.getDoubleValue();
                const auto target = normalised ? fromNormalised() : SafeXml::toFloat (std::isnan (parsed) ? 0.0 : parsed);

                // A value equal to the current one sends nothing to the host.
                if (target != f->get())
                    f->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (target)));

                break;
            }

            case HostParam::Kind::choice:
                *choiceParams[(size_t) d.slot] = normalised ? (int) fromNormalised() : text.getIntValue();
                break;

            case HostParam::Kind::boolean:
            {
                auto* b = boolParams[(size_t) d.slot];
                // In raw units the attribute goes through getBoolAttribute. In normalised units
                // any nonzero snapped value counts as on.
                const auto on = normalised ? fromNormalised() != 0.0f : xml.getBoolAttribute (xml.getAttributeName (i));

                if (on != b->get())
                    b->setValueNotifyingHost (on ? 1.0f : 0.0f);

                break;
            }
        }
    }

    for (auto& setting : settings)
    {
        if (! xml.hasAttribute (setting->name))
            continue;

        const auto value = SafeXml::toFloat (SafeXml::readNumber (xml, setting->name, 0.0));
        // A raw value is first limited to the setting's real range and then normalised. For
        // example, 15 on a 0..10 setting becomes 10 before normalise.
        setting->setValue (normalised ? value : setting->normalise (juce::jlimit (setting->minValue, setting->maxValue, value)));
    }

    // The older key of the RMS offset, a switch in real units in either format.
    if (xml.hasAttribute ("RMSplus3"))
        settings[Setting::RmsOffset]->setRealValue (xml.getBoolAttribute ("RMSplus3") ? 1.0f : 0.0f);
}

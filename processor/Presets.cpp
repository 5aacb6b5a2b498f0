// Presets: every value in real units as attributes of one element. The same
// format serves the factory presets, the user's preset files, default.xml and
// the clipboard.

#include "processor/Processor.h"

#include "processor/DataFolder.h"
#include "processor/FactoryPresets.h"
#include "processor/SafeXml.h"

#include <cmath>

juce::String Processor::getDataFolder() const
{
    return DataFolder::path();
}

juce::String Processor::getPresetName() const
{
    return presetName;
}

void Processor::setPresetName (const juce::String& newName)
{
    presetName = newName;
}

//==============================================================================
void Processor::writePreset (juce::XmlElement& xml) const
{
    xml.setAttribute ("presetname", presetName);

    if (presetName == "DEFAULT")
        xml.setAttribute ("GUIsize", guiSize);

    xml.setAttribute ("InstanceLabel", instanceLabel);
    xml.setAttribute ("Skin", skin);
    xml.setAttribute ("MeterType", meterType);
    xml.setAttribute ("InPlaceButtonState", inPlaceButtonState ? 1 : 0);
    xml.setAttribute ("Weighting", weighting);
    xml.setAttribute ("DisplayDuo", displayDuo);
    xml.setAttribute ("DisplaySolo", displaySolo);

    for (auto* p : floatParams)
        xml.setAttribute (p->paramID, (double) p->get());

    for (auto* p : choiceParams)
        xml.setAttribute (p->paramID, p->getIndex());

    for (auto* p : boolParams)
        xml.setAttribute (p->paramID, p->get() ? 1 : 0);

    for (const auto& setting : settings)
        xml.setAttribute (setting->name, setting->decimals > 0 ? juce::String (setting->value, setting->decimals)
                                                               : juce::String (juce::roundToInt (setting->value)));
}

void Processor::applyPreset (const juce::XmlElement& xml)
{
    const auto isFamily = SafeXml::tagIs (xml, getFamilyTagName());

    if (! isFamily && ! SafeXml::tagIs (xml, getStateTagName()))
        return;

    presetName = xml.getStringAttribute ("presetname");

    if (presetName == "DEFAULT")
        guiSize = xml.getIntAttribute ("GUIsize", 0);

    const auto readInt = [&xml] (const char* name, int& target)
    {
        if (xml.hasAttribute (name))
            target = xml.getIntAttribute (name);
    };

    if (xml.hasAttribute ("InstanceLabel"))
        instanceLabel = xml.getStringAttribute ("InstanceLabel");

    readInt ("Skin", skin);
    readInt ("DisplayDuo", displayDuo);
    readInt ("DisplaySolo", displaySolo);
    readInt ("Weighting", weighting);

    if (xml.hasAttribute ("InPlaceButtonState"))
        inPlaceButtonState = xml.getIntAttribute ("InPlaceButtonState") > 0;

    if (xml.hasAttribute ("MeterType"))
    {
        const auto m = xml.getIntAttribute ("MeterType");
        meterType = isFamily ? meterTypeFromFamily (m) : m;
    }

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto index = HostParam::indexOf (xml.getAttributeName (i));

        if (index < 0)
            continue;

        const auto& d = HostParam::table[(size_t) index];
        const auto& text = xml.getAttributeValue (i);

        switch (d.kind)
        {
            case HostParam::Kind::floating:
            {
                auto* p = floatParams[(size_t) d.slot];
                const auto parsed = text.getDoubleValue();
                const auto t = SafeXml::toFloat (std::isnan (parsed) ? 0.0 : parsed);

                if (t != p->get())
                {
                    const auto& range = p->getNormalisableRange();
                    p->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (t)));
                }

                break;
            }

            case HostParam::Kind::choice:
                *choiceParams[(size_t) d.slot] = text.getIntValue();
                break;

            case HostParam::Kind::boolean:
            {
                auto* p = boolParams[(size_t) d.slot];
                const auto on = xml.getBoolAttribute (xml.getAttributeName (i));

                if (on != p->get())
                    p->setValueNotifyingHost (on ? 1.0f : 0.0f);

                break;
            }
        }
    }

    for (auto& setting : settings)
    {
        if (! xml.hasAttribute (setting->name))
            continue;

        const auto value = SafeXml::toFloat (SafeXml::readNumber (xml, setting->name, 0.0));
        setting->setValue (setting->normalise (juce::jlimit (setting->minValue, setting->maxValue, value)));
    }

    if (xml.hasAttribute ("RMSplus3"))
        settings[Setting::RmsOffset]->setRealValue (xml.getBoolAttribute ("RMSplus3") ? 1.0f : 0.0f);
}

void Processor::applyPresetText (const juce::String& text)
{
    if (const auto xml = SafeXml::parseXmlText (text))
        applyPreset (*xml);
}

void Processor::loadPresetFile (const juce::File& file)
{
    if (const auto xml = SafeXml::parseXmlFile (file))
        applyPreset (*xml);
}

bool Processor::savePresetFile (const juce::File& file)
{
    juce::XmlElement xml (getStateTagName());
    writePreset (xml);

    DataFolder::clearReadOnlyFlag (file);

    // writeTo writes a temporary file and moves it over the target, so a
    // failed write leaves an existing preset as it was.
    return xml.writeTo (file);
}

//==============================================================================
void Processor::overlayDefaultPreset()
{
    const auto xml = SafeXml::parseXmlFile (DataFolder::file (DataFolder::defaultPresetName));

    if (xml == nullptr)
        return;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        stateElement.setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
}

void Processor::rebuildPresetList()
{
    presetList.clear();
    loadFactoryPresets();
    presetList.addArray (factoryPresetTexts);
    scanUserPresets();
    presetList.addArray (userPresetTexts);
    numPresets = presetList.size();
}

void Processor::loadFactoryPresets()
{
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        factoryPresets[i] = juce::XmlDocument::parse (FactoryPresets::texts[i]);

    factoryPresetTexts.clear();

    for (const auto& preset : factoryPresets)
        factoryPresetTexts.add (preset != nullptr ? preset->toString() : juce::String());
}

void Processor::scanUserPresets()
{
    userPresetNames.clear();
    userPresetTexts.clear();

    const auto folder = DataFolder::file (DataFolder::userPresetFolderName);

    if (! folder.isDirectory())
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
    {
        const auto& file = entry.getFile();
        DataFolder::clearReadOnlyFlag (file);

        if (! file.hasFileExtension (".xml"))
            continue;

        const auto text = SafeXml::readSmallTextFile (file);
        const auto xml = SafeXml::parseXmlText (text);

        if (xml == nullptr || ! SafeXml::tagIs (*xml, getStateTagName()))
            continue;

        // The name is the file's own, whatever its "presetname" says.
        userPresetNames.add (file.getFileNameWithoutExtension());
        userPresetTexts.add (text);
    }
}

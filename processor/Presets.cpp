// Presets: every value in real units as attributes of one element. The same
// format serves the factory presets, the user's preset files, default.xml and
// the clipboard.

#include "processor/Processor.h"

#include "processor/DataFolder.h"
#include "processor/FactoryPresets.h"
#include "processor/FileReplace.h"
#include "processor/NumberText.h"
#include "processor/SafeXml.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

juce::String Processor::getDataFolder() const
{
    return DataFolder::path();
}

juce::String Processor::getPresetName() const
{
    // textLock guards both presetName and instanceLabel. The getters return a copy made while the
    // lock is held.
    const std::lock_guard<std::mutex> lock (textLock);
    return presetName;
}

void Processor::setPresetName (const juce::String& newName)
{
    const std::lock_guard<std::mutex> lock (textLock);
    presetName = newName;
}

juce::String Processor::getInstanceLabel() const
{
    const std::lock_guard<std::mutex> lock (textLock);
    return instanceLabel;
}

void Processor::setInstanceLabel (const juce::String& newLabel)
{
    // The label is cut to maxInstanceLabelLength characters before locking, which keeps the locked
    // step short.
    const auto bounded = newLabel.substring (0, maxInstanceLabelLength);
    const std::lock_guard<std::mutex> lock (textLock);
    instanceLabel = bounded;
}

//==============================================================================
void Processor::writePreset (juce::XmlElement& xml) const
{
    // The name is read once, so the GUIsize condition and the written name agree.
    const auto name = getPresetName();
    xml.setAttribute ("presetname", name);

    // Only a preset named "DEFAULT" carries GUIsize. applyPreset reads it under the same
    // condition.
    if (name == "DEFAULT")
        xml.setAttribute ("GUIsize", guiSize.load (relaxed));

    xml.setAttribute ("InstanceLabel", getInstanceLabel());
    xml.setAttribute ("Skin", skin.load (relaxed));
    xml.setAttribute ("MeterType", meterType.load (relaxed));
    // Written as 1 or 0. applyPreset reads any value above 0 as on.
    xml.setAttribute ("InPlaceButtonState", inPlaceButtonState.load (relaxed) ? 1 : 0);
    xml.setAttribute ("Weighting", weighting.load (relaxed));
    xml.setAttribute ("DisplayDuo", displayDuo.load (relaxed));
    xml.setAttribute ("DisplaySolo", displaySolo.load (relaxed));

    // Written through NumberText, so a host's global locale cannot change the decimal point.
    for (auto* p : floatParams)
        NumberText::setAttribute (xml, p->paramID, (double) p->get());

    for (auto* p : choiceParams)
        xml.setAttribute (p->paramID, p->getIndex());

    for (auto* p : boolParams)
        xml.setAttribute (p->paramID, p->get() ? 1 : 0);

    // Each setting is written with its own number of decimals. A setting with 0 decimals is
    // written as the nearest whole number.
    for (const auto& setting : settings)
        xml.setAttribute (setting->name, NumberText::withDecimals (setting->getRealValue(), setting->decimals));
}

bool Processor::isPresetElement (const juce::XmlElement& xml)
{
    // Both tags are accepted. A family-tagged element has its MeterType mapped when it is applied.
    return SafeXml::tagIs (xml, getStateTagName()) || SafeXml::tagIs (xml, getFamilyTagName());
}

void Processor::applyPreset (const juce::XmlElement& xml)
{
    if (! isPresetElement (xml))
        return;

    const auto isFamily = SafeXml::tagIs (xml, getFamilyTagName());

    // A missing "presetname" sets an empty name.
    const auto name = xml.getStringAttribute ("presetname");
    setPresetName (name);

    // A DEFAULT preset without GUIsize stores 0.
    if (name == "DEFAULT")
        guiSize.store (xml.getIntAttribute ("GUIsize", 0), relaxed);

    // A missing attribute leaves its target unchanged, so a partial preset changes only what it
    // names.
    const auto readInt = [&xml] (const char* attribute, std::atomic<int>& target)
    {
        if (xml.hasAttribute (attribute))
            target.store (xml.getIntAttribute (attribute), relaxed);
    };

    if (xml.hasAttribute ("InstanceLabel"))
        setInstanceLabel (xml.getStringAttribute ("InstanceLabel"));

    readInt ("Skin", skin);
    readInt ("DisplayDuo", displayDuo);
    readInt ("DisplaySolo", displaySolo);
    readInt ("Weighting", weighting);

    if (xml.hasAttribute ("InPlaceButtonState"))
        inPlaceButtonState.store (xml.getIntAttribute ("InPlaceButtonState") > 0, relaxed);

    if (xml.hasAttribute ("MeterType"))
    {
        const auto m = xml.getIntAttribute ("MeterType");
        // A family element holds the meter type in family numbering, which is mapped before it is
        // stored.
        meterType.store (isFamily ? meterTypeFromFamily (m) : m, relaxed);
    }

    // The values are taken in real units, the form writePreset stores.
    applyValueAttributes (xml, ValueUnits::real);
}

void Processor::applyPresetText (const juce::String& text)
{
    // Text that does not parse as XML changes nothing and reports nothing.
    if (const auto xml = SafeXml::parseXmlText (text))
        applyPreset (*xml);
}

juce::Result Processor::loadPresetFile (const juce::File& file)
{
    // readSmallTextFile gives an empty text for every file it refuses; the
    // reason is found again only for the message.
    const auto text = SafeXml::readSmallTextFile (file);

    // (Nothing here opens the file again: a named pipe would block.)
    if (text.isEmpty())
    {
        // These checks run only to choose the message. Their order makes a missing file or a
        // folder report that first.
        if (! file.exists())
            return juce::Result::fail ("it does not exist");

        if (file.isDirectory())
            return juce::Result::fail ("it is a folder");

        if (! file.hasReadAccess())
            return juce::Result::fail ("it may not be read");

        if (file.getSize() == 0)
            return juce::Result::fail ("it is empty");

        if (file.getSize() > SafeXml::maxXmlFileBytes)
            return juce::Result::fail ("it is larger than any preset");

        return juce::Result::fail ("it holds no text");
    }

    // The limits are checked on the text before parsing it.
    if (! SafeXml::isWithinParserLimits (text))
        return juce::Result::fail ("it holds more elements than any preset");

    const auto xml = SafeXml::parseXmlText (text);

    if (xml == nullptr)
        return juce::Result::fail ("it is not a whole XML document");

    // Well-formed XML with another root tag is refused before anything is applied.
    if (! isPresetElement (*xml))
        return juce::Result::fail ("it holds no preset of this plug-in");

    applyPreset (*xml);
    return juce::Result::ok();
}

juce::Result Processor::savePresetFile (const juce::File& file)
{
    juce::XmlElement xml (getStateTagName());
    writePreset (xml);
    // A preset too large to read again is refused before writing, so an existing file stays as it
    // was.
    const auto text = xml.toString();

    // The preset list leaves larger files out: such a preset would never load.
    if ((juce::int64) text.getNumBytesAsUTF8() > SafeXml::maxXmlFileBytes)
        return juce::Result::fail ("the preset is too large to load again");

    // The result of the replacement, success or failure, is returned as it is.
    return FileReplace::replaceWithText (file, text, FileReplace::Place::presetFile);
}

//==============================================================================
void Processor::overlayDefaultPreset()
{
    // A missing or unparsable default.xml leaves the state as it is.
    const auto xml = SafeXml::parseXmlFile (DataFolder::file (DataFolder::defaultPresetName));

    if (xml == nullptr)
        return;

    // Each attribute overwrites the one of the same name in stateElement. Attributes absent from
    // the default file keep their values.
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        stateElement.setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
}

void Processor::rebuildPresetList()
{
    // Factory presets come first, so the first entries of presetList line up with factoryPresets
    // by index.
    presetList.clear();
    loadFactoryPresets();
    presetList.addArray (factoryPresetTexts);
    scanUserPresets();
    presetList.addArray (userPresetTexts);
    // The count includes empty texts left by factory presets that failed to parse.
    numPresets = presetList.size();
}

void Processor::loadFactoryPresets()
{
    // FactoryPresets::texts must have at least as many entries as factoryPresets.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        factoryPresets[i] = juce::XmlDocument::parse (FactoryPresets::texts[i]);

    factoryPresetTexts.clear();

    for (const auto& preset : factoryPresets)
        factoryPresetTexts.add (preset != nullptr ? preset->toString() : juce::String());
}

void Processor::scanUserPresets()
{
    // Both lists are cleared first, so a missing folder leaves no user presets.
    userPresetNames.clear();
    userPresetTexts.clear();

    const auto folder = DataFolder::file (DataFolder::userPresetFolderName);

    if (! folder.isDirectory())
        return;

    // The scan is not recursive and skips hidden files. Files come in the iterator's order, with
    // no sorting.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
    {
        // Reading needs no write access, so no flag is touched here. A link
        // a user made to a preset kept elsewhere is read like the folder's
        // own files (a link to anything but a regular file reads as nothing);
        // it is never written through: a save over it replaces the link.
        const auto& file = entry.getFile();

        if (! file.hasFileExtension (".xml"))
            continue;

        const auto text = SafeXml::readSmallTextFile (file);
        const auto xml = SafeXml::parseXmlText (text);

        // Only the state tag is accepted here, so family-tagged files are left out of the list.
        if (xml == nullptr || ! SafeXml::tagIs (*xml, getStateTagName()))
            continue;

        // The name is the file's own, whatever its "presetname" says.
        userPresetNames.add (file.getFileNameWithoutExtension());
        // The file's own text is kept as read, not written out again.
        userPresetTexts.add (text);
    }
}

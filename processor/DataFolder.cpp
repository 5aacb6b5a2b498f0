#include "processor/DataFolder.h"

namespace DataFolder
{
juce::String path()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
           + "/Brimvolde/" + "Oxlomaster" + "/";
}

juce::File file (const juce::String& relativePath)
{
    return juce::File (path() + relativePath);
}
}

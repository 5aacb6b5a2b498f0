#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** Runs the command-line host on a built deliverable and reads its reports. */
namespace HostProcess
{
    struct Result
    {
        int exitCode = -1;
        juce::String output;   // standard output and error
    };

    /** oxlohost <arguments...>; waits for it to finish. */
    Result run (const juce::StringArray& arguments);

    struct Parameter
    {
        int index = -1;
        juce::String name, text;
        float value = 0;
        bool isBypass = false;
    };

    /** The parameter lines of an "info" report, in host order. */
    std::vector<Parameter> parametersOf (const juce::String& infoReport);

    /** The value of a "key   value" line of an "info" report. */
    juce::String field (const juce::String& infoReport, const juce::String& key);

    /** The processor's own state element inside a state file written by
        "save" (past any format headers); nullptr when there is none. */
    std::unique_ptr<juce::XmlElement> stateElementOf (const juce::File& stateFile);
}

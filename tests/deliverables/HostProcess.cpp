/*
 * Runs the command-line host in a child process and reads its plain-text report. run() puts the
 * host path before the given arguments, collects the output, waits for the process and records its
 * exit code. parametersOf() and field() pick parameter rows and key-value lines out of that text.
 * stateElementOf() finds the XML inside a saved state file.
 */
#include "HostProcess.h"

#include <regex>

namespace HostProcess
{
Result run (const juce::StringArray& arguments)
{
    juce::StringArray command { OXLO_HOST_PATH };
    command.addArray (arguments);

    juce::ChildProcess process;
    Result result;

    // If the host cannot start, the Result is returned with its default values and no output.
    if (! process.start (command))
        return result;

    result.output = process.readAllProcessOutput();
    // The output is read first; then the process gets up to 60000 ms to exit before its exit code
    // is taken.
    process.waitForProcessToFinish (60000);

   #if JUCE_WINDOWS
    // JUCE's Windows reader stops when it finds the pipe empty and the child gone,
    // which can happen between the child's last write and its exit: read the rest.
    result.output += process.readAllProcessOutput();
   #endif
    result.exitCode = (int) process.getExitCode();
    return result;
}

std::vector<Parameter> parametersOf (const juce::String& infoReport)
{
    // Matches rows such as "  3  TrimSide  0.0 dB  0.5": index 3, name TrimSide, text "0.0 dB",
    // value 0.5, and an optional "  (bypass)" suffix. Lines that do not match are skipped.
    static const std::regex line (R"(^\s*(\d+)  (\S+)\s+(.*?)\s+([0-9.]+)(  \(bypass\))?\s*$)");
    std::vector<Parameter> parameters;

    for (const auto& text : juce::StringArray::fromLines (infoReport))
    {
        std::smatch m;
        const auto s = text.toStdString();

        if (std::regex_match (s, m, line))
            parameters.push_back ({ std::stoi (m[1]), juce::String (m[2].str()), juce::String (m[3].str()),
                                    std::stof (m[4]), m[5].matched });
    }

    return parameters;
}

juce::String field (const juce::String& infoReport, const juce::String& key)
{
    // The first line that starts with the key and a space wins, so the key "name" does not match a
    // line beginning "names". Returns an empty string if no line matches.
    for (const auto& text : juce::StringArray::fromLines (infoReport))
        if (text.startsWith (key + " "))
            return text.substring (key.length()).trim();

    return {};
}

std::unique_ptr<juce::XmlElement> stateElementOf (const juce::File& stateFile)
{
    juce::MemoryBlock data;

    if (! stateFile.loadFileAsData (data))
        return nullptr;

    const auto* bytes = static_cast<const char*> (data.getData());

    // Scans for the first "VC2!", the marker at the start of JUCE's binary XML block, and parses
    // from there, so any bytes a wrapper puts before it are skipped.
    for (size_t i = 0; i + 4 <= data.getSize(); ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (data.getSize() - i));

    return nullptr;
}
}

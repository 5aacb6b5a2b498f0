#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers as text, alike under every locale. A host may set the process-wide
    C++ locale (std::locale::global); JUCE's String (double) and
    XmlElement::setAttribute (double) format through a stream that takes it,
    and would write "2.346,0" where our files hold "2346.0". Everything the
    plug-in writes or shows goes through here instead, in the one form it
    always had: a point, no grouping, the digits the C locale gives. */
namespace NumberText
{
    /** juce::String (value, decimals) as under the C locale: with decimals
        above 0 that many digits after the point ("-3.5", "0.0"); with 0 up to
        six significant digits, no trailing zeros ("2400", "0.125", "1e+06"). */
    juce::String format (double value, int decimals = 0);

    /** A value with a fixed number of decimals, as settings show and store it:
        format (value, decimals) above 0 ("-6.0"), the nearest whole number at 0
        ("300"). */
    juce::String withDecimals (double value, int decimals);

    /** What juce::XmlElement::setAttribute (name, double) writes under the C
        locale, the form of every state, preset and settings file so far:
        "2346.0", "0.5080000162124634", "1.0e-6", "0.0". */
    juce::String forXml (double value);

    /** Sets the attribute to forXml (value). */
    void setAttribute (juce::XmlElement& xml, const juce::Identifier& name, double value);

    /** A value as a person types it, in the window or in the host's own field:
        spaces around it, an optional sign, digits with a decimal point or a
        decimal comma, an optional exponent; what follows the number (the unit
        the plug-in shows, "dB", "Hz", "%", "ms") is passed over, except that
        with inHertz a following "k" ("kHz", "k") counts in thousands. A text
        holding no digits before anything else ("abc", "nan", "-inf", "")
        reads as no number. A value beyond a double's range reads as infinite
        ("1e999", "1e2147483648"), one below it as 0; never NaN. Linear in the
        text's length, so a pasted text of any length reads at once. */
    std::optional<double> readTyped (const juce::String& text, bool inHertz = false);
}

#include "processor/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace NumberText
{
namespace
{
    // to_chars formats as printf does in the C locale, which is what a stream
    // in the classic locale gives, whatever locale the process has.
    struct Digits
    {
        // Room for any double in fixed notation with the decimals we ask for.
        char text[400];
        size_t length = 0;

        Digits (double value, std::chars_format form, int precision)
        {
            const auto result = std::to_chars (text, text + sizeof (text), value, form, juce::jlimit (0, 60, precision));
            length = result.ec == std::errc() ? (size_t) (result.ptr - text) : 0;
        }

        std::string_view view() const noexcept { return { text, length }; }
    };

    juce::String toString (std::string_view text)
    {
        return juce::String (text.data(), text.size());
    }

    // Trailing zeros of the fraction go, one digit stays after the point; an
    // exponent loses its '+' and its leading zeros, and goes when it is 0:
    // "0.5080000000" -> "0.508", "1.000000000000000e-06" -> "1.0e-6".
    juce::String shortened (std::string_view text)
    {
        const auto e = text.find_first_of ("eE");
        auto mantissa = text.substr (0, e);
        const auto point = mantissa.find ('.');

        if (point != std::string_view::npos)
        {
            const auto lastKept = juce::jmax (mantissa.find_last_not_of ('0'), juce::jmin (point + 1, mantissa.size() - 1));
            mantissa = mantissa.substr (0, lastKept + 1);
        }

        auto result = toString (mantissa);

        if (e == std::string_view::npos)
            return result;

        auto exponent = text.substr (e + 1);
        const auto negative = ! exponent.empty() && exponent.front() == '-';

        if (! exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix (1);

        exponent.remove_prefix (juce::jmin (exponent.size(), exponent.find_first_not_of ('0')));

        if (exponent.empty())
            return result;

        return result + (negative ? "e-" : "e") + toString (exponent);
    }

    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
}

juce::String format (double value, int decimals)
{
    // A stream's default: six significant digits as %g writes them.
    const Digits digits (value, decimals > 0 ? std::chars_format::fixed : std::chars_format::general, decimals > 0 ? decimals : 6);
    return toString (digits.view());
}

juce::String withDecimals (double value, int decimals)
{
    return decimals > 0 ? format (value, decimals) : juce::String (juce::roundToInt (value));
}

juce::String forXml (double value)
{
    // The framework's choice of digits for a double attribute, step by step.
    if (! std::isfinite (value))
        return format (value);

    const auto magnitude = std::abs (value);

    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return shortened (Digits (value, std::chars_format::scientific, 15).view());

    if ((double) (int) value == value)
        return format (value, 1);

    const auto decimals = [magnitude]
    {
        if (magnitude < 1.0)
        {
            if (magnitude >= 1.0e-1) return 16;
            if (magnitude >= 1.0e-2) return 17;
            if (magnitude >= 1.0e-3) return 18;
            if (magnitude >= 1.0e-4) return 19;
            return 20;
        }

        if (magnitude < 1.0e1) return 15;
        if (magnitude < 1.0e2) return 14;
        if (magnitude < 1.0e3) return 13;
        if (magnitude < 1.0e4) return 12;
        if (magnitude < 1.0e5) return 11;
        return 10;
    }();

    return shortened (Digits (value, std::chars_format::fixed, decimals).view());
}

void setAttribute (juce::XmlElement& xml, const juce::Identifier& name, double value)
{
    xml.setAttribute (name, forXml (value));
}

std::optional<double> readTyped (const juce::String& text, bool inHertz)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    // The number's own characters, the decimal comma as a point, gathered once
    // (a pasted text may be long) for the standard reader, which takes no locale.
    std::string number;
    number.reserve (64);

    if (*p == '-')
        number += (char) p.getAndAdvance();
    else if (*p == '+')
        ++p;

    // Where the first significant digit stands against the point, in powers of
    // ten: what decides between overflow and underflow when the value is out of
    // a double's range.
    int64_t digits = 0, integerDigits = 0, leadingFractionZeros = 0;
    bool separator = false, significant = false;

    for (;; ++p)
    {
        if (isDigit (*p))
        {
            ++digits;
            significant = significant || *p != '0';

            if (! separator && significant)
                ++integerDigits;
            else if (separator && ! significant)
                ++leadingFractionZeros;
        }
        else if ((*p == '.' || *p == ',') && ! separator)
            separator = true;
        else
            break;

        number += (*p == ',' ? '.' : (char) *p);
    }

    if (digits == 0)
        return std::nullopt;

    // Far past any double's range either way: saturating keeps it there and the
    // count from wrapping around ("1e2147483648" is huge, not 0).
    constexpr int64_t exponentLimit = 1000000;
    int64_t exponent = 0;

    if ((*p == 'e' || *p == 'E') && (isDigit (p[1]) || ((p[1] == '-' || p[1] == '+') && isDigit (p[2]))))
    {
        ++p;
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        for (; isDigit (*p); ++p)
            exponent = juce::jmin (exponentLimit, exponent * 10 + (int64_t) (*p - '0'));

        number += 'e';
        number += std::to_string (negative ? -exponent : exponent);
        exponent = negative ? -exponent : exponent;
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars (number.data(), number.data() + number.size(), value);
    juce::ignoreUnused (end);

    if (error == std::errc::result_out_of_range)
    {
        const auto magnitude = exponent + (integerDigits > 0 ? integerDigits : -leadingFractionZeros);
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;

        if (number.front() == '-')
            value = -value;
    }

    p.incrementToEndOfWhitespace();

    if (inHertz && (*p == 'k' || *p == 'K'))
        value *= 1000.0;

    return value;
}
}

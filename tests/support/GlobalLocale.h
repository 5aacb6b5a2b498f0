#pragma once

#include <cctype>
#include <clocale>
#include <locale>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

/** The process-wide locales that hosts set (std::locale::global, which for a
    named locale sets the C library's too), for tests that write, show and
    read numbers under them. */
namespace GlobalLocale
{
    /** German number punctuation ("2.346,0") made from a facet: every C++
        library can make it, named locales or not (Windows' MinGW has none). */
    struct CommaPunctuation : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    inline std::locale commaPunctuation()
    {
        return std::locale (std::locale::classic(), new CommaPunctuation);
    }

    /** A locale as a host would name it; none where the system lacks it
        (tools/deps.sh generates de_DE, tr_TR and fr_FR). */
    inline std::optional<std::locale> named (const std::string& name)
    {
        try
        {
            return std::locale (name);
        }
        catch (const std::runtime_error&)
        {
            return std::nullopt;
        }
    }

    /** One locale a test runs under: a name to report, and the locale when the
        system can make it. */
    struct Case
    {
        std::string name;
        std::optional<std::locale> locale;
    };

    /** The locales the tests run under: the facet-made comma, then German,
        Turkish and French as hosts name them. */
    inline std::vector<Case> hostLocales()
    {
        std::vector<Case> cases { { "comma punctuation", commaPunctuation() } };

        for (const auto* name : { "de_DE.UTF-8", "tr_TR.UTF-8", "fr_FR.UTF-8" })
            cases.push_back ({ name, named (name) });

        return cases;
    }

    /** Sets the global C++ locale (and with a named one the C library's) for
        the object's lifetime; then both are as before. */
    class Scoped
    {
    public:
        explicit Scoped (const std::locale& locale)
            : previousC (std::setlocale (LC_ALL, nullptr)),
              previous (std::locale::global (locale))
        {
        }

        ~Scoped()
        {
            std::locale::global (previous);
            std::setlocale (LC_ALL, previousC.c_str());
        }

        Scoped (const Scoped&) = delete;
        Scoped& operator= (const Scoped&) = delete;

    private:
        std::string previousC;
        std::locale previous;
    };
}

/** In a test: stops it unless the case's locale could be made. The project's
    set-up makes the named ones on Linux, so there a missing one fails; MinGW's
    C++ library makes no named locale at all, so there the case is skipped. */
#if defined(_WIN32)
 #define OXLO_REQUIRE_LOCALE(localeCase)                                                             \
    if (! (localeCase).locale.has_value())                                                          \
        GTEST_SKIP() << "this C++ library makes no named locale such as " << (localeCase).name
#else
 #define OXLO_REQUIRE_LOCALE(localeCase)                                                             \
    if (! (localeCase).locale.has_value())                                                          \
        FAIL() << "the locale " << (localeCase).name << " is missing on this system (tools/deps.sh generates it)"
#endif

namespace GlobalLocale
{
    inline void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

    /** The test-name suffix of a case: its name's letters and digits. */
    struct CaseName
    {
        template <typename Info>
        std::string operator() (const Info& info) const
        {
            std::string name;

            for (const auto c : info.param.name)
                name += std::isalnum ((unsigned char) c) ? c : '_';

            return name;
        }
    };
}

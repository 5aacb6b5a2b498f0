#pragma once

#include <ostream>

/** The two deliverables of this build that the hosted tests load, by the name a
    test case carries. */
struct Format
{
    const char* name;
    const char* path;
};

inline void PrintTo (const Format& f, std::ostream* os) { *os << f.name; }

inline constexpr Format vst3 { "VST3", OXLO_VST3_PATH };
inline constexpr Format vst2 { "VST2", OXLO_VST2_PATH };
inline constexpr Format formats[] = { vst3, vst2 };

#pragma once

#include <array>

/** The 17 built-in presets as fixed XML texts, in list order. Presets 1 to 10
    are meter set-ups ("presetcategory" 0), 11 to 17 channel-tool set-ups (1).
    Some carry the family tag, so their "MeterType" goes through the family
    mapping when applied. */
namespace FactoryPresets
{
    constexpr int count = 17;

    extern const std::array<const char*, count> texts;
}

#pragma once

/*  The skins are numbered 0..7 (creme, blue, woody, neon, brown, beige, green,
    sky). A skin number from a state, a preset or settings.xml may carry
    anything, so every table indexed by skin takes it through `limited`. */
namespace SkinIndex
{
    constexpr int count = 8;

    /** The skin as an index into the tables: outside 0..7 the nearest end. */
    constexpr int limited (int skin) noexcept { return skin < 0 ? 0 : (skin >= count ? count - 1 : skin); }
}

/*
 * Holds one look row per skin index and applies it to a composed filmstrip knob. Every entry point
 * clamps the skin to the table's range first, so out-of-range indices take the nearest end. apply
 * sets the vector look, then the skin's pictures.
 */
#include "gui/widgets/KnobSkins.h"

#include "gui/widgets/Resources.h"

#include <array>

namespace KnobSkins
{
    namespace
    {
        // Short names for the knob styles used in the table rows.
        constexpr int ring = FilmstripSliderComposed::ring;
        constexpr int arc = FilmstripSliderComposed::arc;
        constexpr int chickenhead = FilmstripSliderComposed::chickenhead;

        // By skin: 0 creme, 1 blue, 2 woody, 3 neon (filmstrips; the vector look
        // only shows if a picture failed to decode), 4 brown, 5 beige, 6 green, 7 sky.
        constexpr std::array<Look, 8> looks { {
            { ring, 0, false, false },
            { ring, 0, false, false },
            { ring, 0, false, false },
            { ring, 0, false, false },
            { chickenhead, 0, false, true },
            { ring, 1, false, false },
            { arc, 0, true, false },
            { ring, 1, true, false },
        } };

        int clamped (int skin) noexcept
        {
            // -3 gives 0, and 12 gives 7.
            return skin < 0 ? 0 : (skin >= (int) looks.size() ? (int) looks.size() - 1 : skin);
        }
    }

    const Look& look (int skin) noexcept
    {
        return looks[(size_t) clamped (skin)];
    }

    bool hasFilmstrip (int skin)
    {
        // A skin counts as filmstrip-drawn exactly when its body strip loads as a valid picture.
        return loadKnobBodyFilmstrips (clamped (skin)).isValid();
    }

    void apply (FilmstripSliderComposed& knob, int skin)
    {
        skin = clamped (skin);
        const auto& l = look (skin);
        // The look is set before the pictures: body strip, skin picture and top strip, all loaded
        // for the clamped skin.
        knob.setLook (l.knobStyle, l.pointerKind, l.pointerBar);
        knob.setImages (loadKnobBodyFilmstrips (skin), loadSkinImage (skin), loadKnobTopFilmstrips (skin));
    }
}

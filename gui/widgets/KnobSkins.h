#pragma once

#include "gui/widgets/FilmstripSliderComposed.h"

/*  How each skin draws its knobs: skins 0..3 from filmstrips (a body strip,
    and for 1..3 a still face and a pointer strip over it) under the cap
    picture, skins 4..7 as vectors; skin 4 puts a chicken-head on a dome. One
    table for the main layout's trims and the channel-tools knobs alike. */
namespace KnobSkins
{
    struct Look
    {
        int knobStyle;      // FilmstripSliderComposed::Look
        int pointerKind;    // 0 line, 1 dot
        bool pointerBar;
        bool showDome;      // ChickenheadDome behind the knob
    };

    /** The look of a skin; a skin outside 0..7 takes the nearest end. */
    const Look& look (int skin) noexcept;

    /** Whether the skin draws its knobs from filmstrips (and shows the cap picture). */
    bool hasFilmstrip (int skin);

    /** Gives a knob the skin's look and pictures (repaints it). */
    void apply (FilmstripSliderComposed& knob, int skin);
}

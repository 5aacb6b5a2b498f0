#pragma once

#include <cmath>

/** Converts a linear gain to decibels: ln|x| times 8.685889, in single
    precision. There is no floor: a gain of 0 gives minus infinity, so callers
    that display or compare the result must handle that themselves. */
inline float gainToDecibels (float gain) noexcept
{
    return std::log (std::abs (gain)) * 8.685889f;
}

/** Converts decibels to a linear gain: e^(dB times 0.115129255), in single
    precision, as every trim, calibration and curve gain of the audio path. */
inline float decibelsToGain (float decibels) noexcept
{
    return std::exp (decibels * 0.115129255f);
}

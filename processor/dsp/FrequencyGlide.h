#pragma once

/** The frequency a filter stage is designed at while the frequency asked of it moves.

    The stages keep their states across blocks, and a section whose poles are moved far in
    one go answers with a transient out of all proportion to its input: a high-pass stepped
    from a few kHz down to 20 Hz put out hundreds of times its input for a tenth of a
    second. So the design follows the parameter at a bounded speed instead, in equal steps
    of log frequency, redesigned once per short piece of the block (pieceLength), and lands
    exactly on the parameter's value. From then on the stage runs the whole block with the
    design in place, as it would had the parameter never moved.

    Plain values, no allocation; one per group of stages designed from one frequency. */
struct FrequencyGlide
{
    /** How fast the design follows, in octaves per second: the widest knob (ten octaves) in
        50 ms, the time the trims take to follow a step, and a hand turning a knob is
        followed without lag. The state carry-over of the sections (carryStateOver) keeps
        the output within a few dB of what the two settings give at rest at this speed. */
    static constexpr double octavesPerSecond = 200.0;

    double frequency = 0.0;  // Hz the stage is designed at; 0 before its first design
    double sampleRate = 0.0; // Hz that design was made for

    /** True when the stage is designed at target (Hz) for rateHz, the frequency asked of a
        stage never designed included. At a new rate the design stays where it was relative
        to the rate (the same filter, so nothing to glide over) and glides from there; a
        target or rate that is not a positive number is taken at once, as it always was. */
    bool arrived (double target, double rateHz) noexcept;

    /** The frequency to design the next numSamples at: one step towards target, at most
        octavesPerSecond over that many samples, and target itself once within reach. */
    double advance (double target, double rateHz, int numSamples) noexcept;

    /** Samples per piece of a block while a glide moves: 32 at 44.1 kHz and as many in
        proportion at every other rate, rounded down (0.73 ms at most, about a seventh of an
        octave at octavesPerSecond; 5 samples at 8 kHz, 557 at 768 kHz). A rate that is not
        a positive number is taken as 44.1 kHz, one beyond 768 kHz as 768 kHz. */
    static int pieceLength (double rateHz) noexcept;
};

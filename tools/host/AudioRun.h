#pragma once

#include "HostedPlugin.h"

/** What to run through a plug-in and how. */
struct RunSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    double seconds = 1.0;
    bool doublePrecision = false;
    bool noise = false;            // seeded noise, different per channel, instead of a tone
    double toneHz = 997.0;
    double levelDbfs = -18.0;      // peak level of the tone or the noise
};

/** Runs a generated signal through the plug-in block by block, as a host
    would, and prints figures of input and output per channel: peak, RMS and
    the largest difference between output and input ("pass-through: exact"
    when every output sample equals its input sample), then the meter results
    after the run when the plug-in's processor can be probed (MeterProbe).
    Returns false with a reason when the plug-in cannot run with these settings. */
bool runAudio (HostedPlugin& plugin, const RunSettings& settings, juce::String& error);

/** Runs the signal once for each of the six meter types, chosen through the
    plug-in's state, and prints one line of meter results per type: needle
    positions and hold needles (0..1), level read-outs (dB relative to the
    calibration level), peak read-outs (dBFS, with the K-system gain) and the
    clip LEDs. Returns false with a reason when the meters cannot be read. */
bool runMeters (HostedPlugin& plugin, const RunSettings& settings, juce::String& error);

#pragma once

#include "HostedPlugin.h"

#include <memory>

class Processor;

/** Reads the meter results of a hosted deliverable's processor.

    The plug-in hands its meters to no host: only its editor shows them. The probe
    therefore finds the processor object inside the loaded module: it looks up the address
    of the processor class's virtual table in the module's symbol table, then follows the
    pointers held by the format wrapper's object (the VST3 component, or the object behind
    the VST2 AEffect) to the one object that starts with it. Every address is checked
    against the process's readable memory before it is read. The fields are then read
    through the processor's own class declaration, which this host compiles from the same
    sources as the plug-in. A module without a symbol table, or from other sources, gives no
    probe, and the reason. */
class MeterProbe
{
public:
    /** The results of one meter (0 left or first, 1 right or second). */
    struct Meter
    {
        double needle = 0, holdNeedle = 0;        // needle positions 0..1
        double readoutLevel = 0, readoutPeak = 0; // linear; the level is calibrated
        double peakHold = 0, peakLed = 0;         // linear, uncalibrated
        bool clip = false;
    };

    struct Reading
    {
        Meter meters[2];
        int meterType = 0;
        int kScaleId = 0;
        bool isMono = false;
        double dynEqGain = 0;
    };

    /** A probe into the plug-in's processor; nullptr with the reason in error. */
    static std::unique_ptr<MeterProbe> find (HostedPlugin& hosted, juce::String& error);

    /** The meter results as the processor holds them now. */
    Reading read() const;

private:
    explicit MeterProbe (const Processor* p) : processor (p) {}

    const Processor* processor;
};

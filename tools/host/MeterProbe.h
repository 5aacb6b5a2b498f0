#pragma once

#include "HostedPlugin.h"

#include "processor/MeterSnapshot.h"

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
    probe, and the reason. The results come through the processor's inline readMeters(),
    so the probe reads them as the editor does. */
class MeterProbe
{
public:
    struct Reading
    {
        MeterSnapshot meters;   // the processor's own snapshot of its last block
        int meterType = 0;
    };

    /** A probe into the plug-in's processor; nullptr with the reason in error. */
    static std::unique_ptr<MeterProbe> find (HostedPlugin& hosted, juce::String& error);

    /** The meter results as the processor holds them now. */
    Reading read() const;

    /** The processor's callback lock, which the format wrappers hold around every block. */
    const juce::CriticalSection& callbackLock() const;

private:
    explicit MeterProbe (const Processor* p) : processor (p) {}

    const Processor* processor;
};

/*
 * Declares the host's transport query interface and a wrapper class that implements it. Every
 * query writes its answers through the out-pointers it is given and reports success or failure as
 * an AAX_Result. The wrapper is built from a host unknown and holds two counted references to host
 * transport interfaces, each released through ACFPtr when the wrapper is destroyed.
 */
#pragma once

#include "aax/ACFPtr.h"

/** Tempo, meter and positions of the host's transport. */
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;
    virtual AAX_Result GetTempo (double* beatsPerMinute) const = 0;
    virtual AAX_Result GetMeter (int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsPlaying (bool* playing) const = 0;
    virtual AAX_Result GetTickPosition (int64_t* ticks) const = 0;
    /* Loop start and end come back in ticks; PlayHead::getPosition divides them by 960000 to get
       quarter notes. */
    virtual AAX_Result GetLoop (bool* looping, int64_t* startTick, int64_t* endTick) const = 0;
    /* PlayHead::getPosition reads this and then GetTimelineSamplePosition, so the timeline
       position wins when both succeed. */
    virtual AAX_Result GetRealtimeSamplePosition (int64_t* samples) const = 0;
    virtual AAX_Result GetPlayingTickPosition (int64_t* ticks) const = 0;
    virtual AAX_Result HostOp11 (void* data) const = 0;
    virtual AAX_Result HostOp12 (void* data) const = 0;
    virtual AAX_Result HostOp13 (void* data) const = 0;
    virtual AAX_Result GetTimelineSamplePosition (int64_t* samples) const = 0;
    /* PlayHead::getPosition uses frameRate as an index into its six-entry rate table and ignores
       values outside 0 to 5. */
    virtual AAX_Result GetTimeCode (int32_t* frameRate, int64_t* offset) const = 0;
    virtual AAX_Result HostOp16 (void* data) const = 0;
    virtual AAX_Result HostOp17 (void* data) const = 0;
};

class AAX_VTransport : public AAX_ITransport
{
public:
    explicit AAX_VTransport (IACFUnknown* host);

    AAX_Result GetTempo (double*) const override;
    AAX_Result GetMeter (int32_t*, int32_t*) const override;
    AAX_Result IsPlaying (bool*) const override;
    AAX_Result GetTickPosition (int64_t*) const override;
    AAX_Result GetLoop (bool*, int64_t*, int64_t*) const override;
    AAX_Result GetRealtimeSamplePosition (int64_t*) const override;
    AAX_Result GetPlayingTickPosition (int64_t*) const override;
    AAX_Result HostOp11 (void*) const override;
    AAX_Result HostOp12 (void*) const override;
    AAX_Result HostOp13 (void*) const override;
    AAX_Result GetTimelineSamplePosition (int64_t*) const override;
    AAX_Result GetTimeCode (int32_t*, int64_t*) const override;
    AAX_Result HostOp16 (void*) const override;
    AAX_Result HostOp17 (void*) const override;

private:
    /* ACFPtr deletes copying, so this class cannot be copied either; each reference is released
       when the wrapper goes away. */
    ACFPtr<AAX_IACFTransport> first;
    ACFPtr<AAX_IACFTransport_V2> second;
};

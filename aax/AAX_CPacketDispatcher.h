#pragma once

#include "aax/AAX_Types.h"
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AAX_IController;
class AAX_IEffectParameters;

/** The data the plug-in posts to one port of its algorithm. */
class AAX_CPacket
{
public:
    explicit AAX_CPacket (AAX_CFieldIndex port) : portID (port), buffer (8, 0) {}

    /** The buffer as room for one T: resized to sizeof (T) (new bytes zero),
        which also becomes the size that is posted. */
    template <typename T>
    T* GetPtr()
    {
        buffer.resize (sizeof (T), 0);
        size = sizeof (T);
        return reinterpret_cast<T*> (buffer.data());
    }

    AAX_CFieldIndex GetID() const noexcept { return portID; }
    bool IsDirty() const noexcept { return dirty; }
    void SetDirty (bool d) noexcept { dirty = d; }
    uint32_t GetSize() const noexcept { return size; }
    const uint8_t* GetData() const noexcept { return buffer.data(); }

private:
    AAX_CFieldIndex portID;
    bool dirty = true;
    uint32_t size = 0;
    std::vector<uint8_t> buffer;
};

class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;
    virtual AAX_IPacketHandler* Clone() const = 0;
    virtual AAX_Result Call (AAX_CParamID id, AAX_CPacket& packet) const = 0;
};

/** A packet handler that calls a member of a worker object, with or
    without the parameter identifier. */
template <class Worker>
class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    using OneArg = AAX_Result (Worker::*) (AAX_CPacket&);
    using TwoArgs = AAX_Result (Worker::*) (AAX_CParamID, AAX_CPacket&);

    AAX_CPacketHandler (Worker* w, OneArg f) : worker (w), oneArg (f) {}
    AAX_CPacketHandler (Worker* w, TwoArgs f) : worker (w), twoArgs (f) {}

    AAX_IPacketHandler* Clone() const override { return new AAX_CPacketHandler (*this); }

    AAX_Result Call (AAX_CParamID id, AAX_CPacket& packet) const override
    {
        if (worker != nullptr && twoArgs != nullptr)
            return (worker->*twoArgs) (id, packet);
        if (worker != nullptr && oneArg != nullptr)
            return (worker->*oneArg) (packet);
        return AAX_ERROR_NULL_OBJECT;
    }

private:
    Worker* worker = nullptr;
    OneArg oneArg = nullptr;
    TwoArgs twoArgs = nullptr;
};

/** Turns changed parameter values into packets posted to the host. The host
    may mark parameters dirty on one thread while it dispatches on another;
    a handler may re-enter the dispatcher on the dispatching thread. */
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher() = default;
    ~AAX_CPacketDispatcher();

    /** The controller that posts, and the object whose parameters the
        single-value generator reads; either may be null (nothing is posted
        without a controller). */
    void Initialize (AAX_IController* controller, AAX_IEffectParameters* effectParameters);

    AAX_Result RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port, const AAX_IPacketHandler& handler);
    AAX_Result SetDirty (AAX_CParamID id);
    AAX_Result Dispatch();

    /** Writes the parameter's value into the packet (bool as a 32-bit 0 or 1,
        float, 32-bit integer or double). */
    AAX_Result GenerateSingleValuePacket (AAX_CParamID id, AAX_CPacket& packet);

private:
    using Handler = std::pair<AAX_CPacket*, std::unique_ptr<AAX_IPacketHandler>>;

    std::recursive_mutex lock;
    std::map<AAX_CFieldIndex, std::unique_ptr<AAX_CPacket>> packets;
    std::multimap<std::string, Handler> handlers;
    AAX_IController* controller = nullptr;
    AAX_IEffectParameters* effectParameters = nullptr;
};

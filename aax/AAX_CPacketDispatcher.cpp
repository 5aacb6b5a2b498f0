/*
 * Registration creates one packet per port and files a cloned handler under the parameter
 * identifier; SetDirty marks the packets behind an identifier; Dispatch runs the handler of each
 * dirty packet and posts the result through the controller. Every method except
 * GenerateSingleValuePacket works under the recursive mutex.
 */
#include "aax/AAX_CPacketDispatcher.h"
#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_VController.h"

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    const std::lock_guard<std::recursive_mutex> guard (lock);
    handlers.clear();
    packets.clear();
}

void AAX_CPacketDispatcher::Initialize (AAX_IController* c, AAX_IEffectParameters* e)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);
    controller = c;
    effectParameters = e;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID id, AAX_CFieldIndex port, const AAX_IPacketHandler& handler)
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::recursive_mutex> guard (lock);
    // Handlers on the same port share this packet; a new packet starts dirty, so the first
    // Dispatch runs its handler.
    auto& packet = packets[port];
    if (packet == nullptr)
        packet = std::make_unique<AAX_CPacket> (port);

    // A multimap inserts after the entries of an equal key.
    handlers.emplace (id, Handler (packet.get(), std::unique_ptr<AAX_IPacketHandler> (handler.Clone())));
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::SetDirty (AAX_CParamID id)
{
    // A null identifier is ignored yet reports success.
    if (id == nullptr)
        return AAX_SUCCESS;

    const std::lock_guard<std::recursive_mutex> guard (lock);
    const auto range = handlers.equal_range (id);
    for (auto it = range.first; it != range.second; ++it)
        it->second.first->SetDirty (true);
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    const std::lock_guard<std::recursive_mutex> guard (lock);
    AAX_Result result = AAX_SUCCESS;

    // Handlers run in identifier order; once a packet is cleaned below, a later handler on the
    // same port skips it this pass.
    for (auto& [id, handler] : handlers)
    {
        auto& packet = *handler.first;
        if (! packet.IsDirty())
            continue;

        // A failing handler posts nothing; result ends as the outcome of the last post.
        if (handler.second->Call (id.c_str(), packet) == AAX_SUCCESS)
            result = controller != nullptr ? controller->PostPacket (packet.GetID(), packet.GetData(), packet.GetSize())
                                           : AAX_ERROR_NULL_OBJECT;
        packet.SetDirty (false);
    }
    return result;
}

AAX_Result AAX_CPacketDispatcher::GenerateSingleValuePacket (AAX_CParamID id, AAX_CPacket& packet)
{
    AAX_IParameter* parameter = nullptr;
    if (effectParameters == nullptr || effectParameters->GetParameter (id, &parameter) != AAX_SUCCESS || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool b = false;
    float f = 0.0f;
    int32_t i = 0;
    double d = 0.0;

    // Tried as bool, float, int32, then double; GetPtr sizes the packet to the first that answers,
    // so a float gives 4 bytes.
    if (parameter->GetValueAsBool (&b))
        *packet.GetPtr<int32_t>() = b ? 1 : 0;
    else if (parameter->GetValueAsFloat (&f))
        *packet.GetPtr<float>() = f;
    else if (parameter->GetValueAsInt32 (&i))
        *packet.GetPtr<int32_t>() = i;
    else if (parameter->GetValueAsDouble (&d))
        *packet.GetPtr<double>() = d;
    else
        return AAX_ERROR_NULL_OBJECT;

    return AAX_SUCCESS;
}

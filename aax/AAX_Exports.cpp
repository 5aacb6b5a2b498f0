/*
 * Implements the module's exported ACF entry points. Startup builds one process-wide
 * AAX_VHostServices from the host's unknown, and shutdown deletes it. Registration builds an
 * AAX_VCollection, lets the plug-in fill it through GetEffectDescriptions, and hands the host the
 * plug-in definition queried from the collection's host object. Each export runs its body inside
 * guarded, so no exception reaches the host; registration also converts layer exceptions into
 * result codes itself.
 */
#include "aax/AAX_Exports.h"
#include "aax/AAX_Exception.h"
#include "aax/AAX_VCollection.h"
#include "aax/AAX_VDescriptionSupport.h"
#include "aax/AAX_VHostServices.h"
#include "aax/CACFUnknown.h"
#include <exception>
#include <memory>

namespace
{
/** Builds the module's host services from the host unknown, or tears them
    down when it is null. */
void startUp (IACFUnknown* host)
{
    // When services already exist, a repeated startup leaves them as they are. A null host clears
    // the global first and only then deletes the old object.
    if (auto* existing = AAX_VHostServices::Global())
    {
        if (host == nullptr)
        {
            AAX_VHostServices::SetGlobal (nullptr);
            delete existing;
        }
        return;
    }

    if (host == nullptr)
        return;

    auto services = std::make_unique<AAX_VHostServices>();
    // Without a factory from the host, the services are still installed, just without
    // createThrough having run.
    if (auto factory = AAX_QueryFactory (host))
        services->createThrough (*factory.get());
    AAX_VHostServices::SetGlobal (services.release());
}

AAX_Result registerPlugin (IACFUnknown* host, IACFUnknown** definition)
{
    std::unique_ptr<AAX_VCollection> collection;
    const auto caught = [&collection] (const char* what) {
        collection.reset();
        AAX_Trace (AAX_eTracePriorityHost_High, "AAXRegisterPlugin exception caught: %s", what);
    };

    try
    {
        collection = std::make_unique<AAX_VCollection> (host);
        // A failing description result throws ResultError here, and the handler below returns that
        // same code.
        AAX_CheckedResult result (GetEffectDescriptions (collection.get()));

        *definition = nullptr;
        auto* hostCollection = collection->GetIUnknown();
        void* answer = nullptr;
        // Assigning the error code throws, so a missing host collection or definition leaves
        // through the ResultError handler with AAX_ERROR_NULL_OBJECT, with *definition still null.
        if (hostCollection == nullptr || hostCollection->QueryInterface (IID_IACFPluginDefinition, &answer) != ACF_OK)
            result = AAX_ERROR_NULL_OBJECT;
        *definition = static_cast<IACFUnknown*> (answer);

        // The collection is dropped on success too; caught resets it on every failure path.
        collection.reset();
        return AAX_SUCCESS;
    }
    catch (const AAX::Exception::ResultError& e)
    {
        caught (e.What().c_str());
        return e.Result();
    }
    catch (const AAX::Exception::Any& e)
    {
        caught (e.What().c_str());
    }
    catch (const std::exception& e)
    {
        caught (e.what());
    }
    catch (...)
    {
        caught ("unknown");
    }
    return AAX_ERROR_UNKNOWN_EXCEPTION;
}

template <typename Body>
AAX_Result guarded (Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return ACF_E_UNEXPECTED;
    }
}
} // namespace

AAX_Result ACFRegisterPlugin (IACFUnknown* host, IACFUnknown** pluginDefinition)
{
    return guarded ([&] { return pluginDefinition != nullptr ? registerPlugin (host, pluginDefinition) : AAX_ERROR_NULL_ARGUMENT; });
}

AAX_Result ACFRegisterComponent (IACFUnknown*, uint32_t, IACFUnknown** component)
{
    return guarded ([&] {
        if (component == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *component = nullptr;
        return AAX_SUCCESS;
    });
}

AAX_Result ACFGetClassFactory (IACFUnknown*, const AAX_Guid*, const AAX_Guid*, void** factory)
{
    return guarded ([&] {
        if (factory != nullptr)
            *factory = nullptr;
        return AAX_Result (AAX_ERROR_UNIMPLEMENTED);
    });
}

AAX_Result ACFCanUnloadNow (IACFUnknown*)
{
    // The live object count itself is the result, so the host sees zero only once no CACFUnknown
    // objects remain.
    return guarded ([] { return CACFUnknown::GetActiveObjectCount(); });
}

AAX_Result ACFStartup (IACFUnknown* host)
{
    return guarded ([&] {
        startUp (host);
        return AAX_SUCCESS;
    });
}

AAX_Result ACFShutdown (IACFUnknown*)
{
    return guarded ([] {
        startUp (nullptr);
        return AAX_SUCCESS;
    });
}

AAX_Result ACFGetSDKVersion (uint64_t* version)
{
    return guarded ([&] {
        if (version == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *version = AAX_SDKVersion;
        return AAX_SUCCESS;
    });
}

#pragma once

// The seven functions through which the host enters the module.

#include "aax/AAX_HostInterfaces.h"

class AAX_ICollection;

/** The plug-in's description, written into the collection at registration;
    supplied by the plug-in that links this layer. */
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

/** SDK version reported to the host. */
constexpr uint64_t AAX_SDKVersion = 0x0000020300BF7318ull;

#ifdef _WIN32
 // Marking these makes the linker export them alone instead of every symbol.
 #define OXLO_ACF_EXPORT extern "C" __declspec (dllexport)
#else
 #define OXLO_ACF_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

OXLO_ACF_EXPORT AAX_Result ACFRegisterPlugin (IACFUnknown* host, IACFUnknown** pluginDefinition);
OXLO_ACF_EXPORT AAX_Result ACFRegisterComponent (IACFUnknown* host, uint32_t index, IACFUnknown** component);
OXLO_ACF_EXPORT AAX_Result ACFGetClassFactory (IACFUnknown* host, const AAX_Guid* classID, const AAX_Guid* iid, void** factory);
OXLO_ACF_EXPORT AAX_Result ACFCanUnloadNow (IACFUnknown* host);
OXLO_ACF_EXPORT AAX_Result ACFStartup (IACFUnknown* host);
OXLO_ACF_EXPORT AAX_Result ACFShutdown (IACFUnknown* host);
OXLO_ACF_EXPORT AAX_Result ACFGetSDKVersion (uint64_t* version);

// The same signatures, for a host that looks them up by name.
using ACFRegisterPluginProc = AAX_Result (*) (IACFUnknown*, IACFUnknown**);
using ACFRegisterComponentProc = AAX_Result (*) (IACFUnknown*, uint32_t, IACFUnknown**);
using ACFGetClassFactoryProc = AAX_Result (*) (IACFUnknown*, const AAX_Guid*, const AAX_Guid*, void**);
using ACFCanUnloadNowProc = AAX_Result (*) (IACFUnknown*);
using ACFStartupProc = AAX_Result (*) (IACFUnknown*);
using ACFShutdownProc = AAX_Result (*) (IACFUnknown*);
using ACFGetSDKVersionProc = AAX_Result (*) (uint64_t*);

/*
 * Base GUI object that holds one counted reference to the host's effect-parameters object, plus
 * wrappers for the controller, transport and view container. Initialize acquires them and calls
 * CreateViewContents. SetViewContainer attaches or drops the view and calls the derived hooks.
 * Uninitialize and the destructor release the reference and the wrappers.
 */
#include "aax/AAX_CEffectGUI.h"
#include <utility>

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    releaseEffect();
    viewContainer.reset();
    transport.reset();
    controller.reset();
}

AAX_Result AAX_CEffectGUI::InternalQueryInterface (const AAX_Guid& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    if (iid == IID_IAAXEffectGUIV1)
    {
        *out = static_cast<AAX_IEffectGUI*> (this);
        AddRef();
        return ACF_OK;
    }
    return CACFUnknown::InternalQueryInterface (iid, out);
}

void AAX_CEffectGUI::releaseEffect()
{
    // Cleared before the release, so that no path can release it twice.
    if (auto* effect = std::exchange (effectParameters, nullptr))
        effect->Release();
}

AAX_Result AAX_CEffectGUI::Initialize (IACFUnknown* host)
{
    releaseEffect();
    // The controller is created even for a null host.
    controller = std::make_unique<AAX_VController> (host);
    if (host == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    void* answer = nullptr;
    // If the query fails, the effect stays null and UpdateAllParameters does nothing, but
    // Initialize still succeeds.
    if (host->QueryInterface (IID_IAAXEffectParametersV1, &answer) == ACF_OK)
        effectParameters = static_cast<AAX_IACFEffectParameters*> (answer);
    transport = std::make_unique<AAX_VTransport> (host);
    // The hook runs after the effect and transport are set, so it can use both.
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    releaseEffect();
    transport.reset();
    controller.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer (IACFUnknown* view)
{
    if (view == nullptr)
    {
        // The wrapper is dropped before DeleteViewContainer runs, so inside that hook
        // GetViewContainer returns null.
        viewContainer.reset();
        DeleteViewContainer();
        return AAX_SUCCESS;
    }

    viewContainer = std::make_unique<AAX_VViewContainer> (view);
    CreateViewContainer();
    UpdateAllParameters();
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::UpdateAllParameters()
{
    int32_t count = 0;
    // Each readable parameter ID is passed to ParameterUpdated in index order; an index whose ID
    // lookup fails is skipped.
    if (effectParameters == nullptr || effectParameters->GetNumberOfParameters (&count) != AAX_SUCCESS)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        if (effectParameters->GetParameterIDFromIndex (i, &id) == AAX_SUCCESS)
            ParameterUpdated (id.Get());
    }
}

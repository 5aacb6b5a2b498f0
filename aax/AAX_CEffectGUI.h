/*
 * Declares the GUI base class. Initialization, view attachment and the interface query are
 * implemented in the source file. Most other host calls here return fixed results without acting,
 * and derived classes supply the view through CreateViewContents, CreateViewContainer and
 * DeleteViewContainer.
 */
#pragma once

#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_VController.h"
#include "aax/AAX_VTransport.h"
#include "aax/AAX_VViewContainer.h"
#include "aax/CACFUnknown.h"
#include <memory>

/** Base of the plug-in's GUI object: the host gives it a native view to
    show the plug-in's window in. */
class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    ACF_DECLARE_STANDARD_UNKNOWN()
    AAX_Result InternalQueryInterface (const AAX_Guid& iid, void** out) override;

    AAX_Result Initialize (IACFUnknown* host) override;
    AAX_Result Uninitialize() override;
    // HostOp6, HostOp9 and HostOp10 ignore their argument and report success, while HostOp12
    // reports AAX_ERROR_NULL_OBJECT.
    AAX_Result HostOp6 (void*) override { return AAX_SUCCESS; }
    AAX_Result SetViewContainer (IACFUnknown* view) override;
    AAX_Result GetViewSize (AAX_Point*) const override { return AAX_SUCCESS; }
    AAX_Result HostOp9 (void*) override { return AAX_SUCCESS; }
    AAX_Result HostOp10 (void*) override { return AAX_SUCCESS; }
    AAX_Result ParameterUpdated (AAX_CParamID) override { return AAX_SUCCESS; }
    AAX_Result HostOp12 (void*) override { return AAX_ERROR_NULL_OBJECT; }
    AAX_Result SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, int32_t) override { return AAX_SUCCESS; }

    /** Hooks for the derived class. */
    virtual void CreateViewContents() = 0;
    // Called by SetViewContainer for a new view, before UpdateAllParameters.
    virtual void CreateViewContainer() = 0;
    // Called after the view container wrapper has been dropped.
    virtual void DeleteViewContainer() = 0;
    // Called after each new view container; the default sends every parameter ID to
    // ParameterUpdated.
    virtual void UpdateAllParameters();

    // Null until Initialize finds an effect, and again after Uninitialize.
    AAX_IACFEffectParameters* GetEffectParameters() const noexcept { return effectParameters; }
    AAX_IViewContainer* GetViewContainer() const noexcept { return viewContainer.get(); }
    AAX_IController* GetController() const noexcept { return controller.get(); }
    AAX_ITransport* Transport() const noexcept { return transport.get(); }

private:
    void releaseEffect();

    std::unique_ptr<AAX_VController> controller;
    AAX_IACFEffectParameters* effectParameters = nullptr; // one counted reference, or null
    std::unique_ptr<AAX_VViewContainer> viewContainer;
    std::unique_ptr<AAX_VTransport> transport;
};

/*
 * Declares two cooperating classes for a plug-in's data model. AAX_CParameterManager owns each
 * parameter through a vector of unique_ptrs, whose order gives the parameter's index, and keeps a
 * map from identifier string to the same objects for lookup by name. AAX_CEffectParameters
 * implements the AAX_IEffectParameters and CACFUnknown interfaces on top of one such manager, a
 * packet dispatcher for coefficient data, a chunk parser for saved state, and owned controller,
 * transport and automation wrappers. Derived classes add their behaviour through the virtual hooks
 * EffectInit and UpdatePageTableHook and through the protected members.
 */
#pragma once

#include "aax/AAX_CChunkDataParser.h"
#include "aax/AAX_CPacketDispatcher.h"
#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_VAutomationDelegate.h"
#include "aax/AAX_VController.h"
#include "aax/AAX_VTransport.h"
#include "aax/CACFUnknown.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

/** The parameters of one plug-in instance, in the order they were added. */
class AAX_CParameterManager
{
public:
    AAX_CParameterManager() = default;
    /* Parameters are dropped through RemoveAllParameters before the members themselves are
       destroyed. */
    ~AAX_CParameterManager() { RemoveAllParameters(); }
    /* Copying is refused: byID holds raw pointers into objects the vector owns, and two managers
       must not own the same parameters. */
    AAX_CParameterManager (const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator= (const AAX_CParameterManager&) = delete;

    /* Stores the delegate pointer only; the manager does not take ownership of it. */
    void Initialize (AAX_IAutomationDelegate* delegate) { automationDelegate = delegate; }

    /** Takes the parameter over. A parameter whose identifier is already
        present is refused and destroyed: false. */
    bool AddParameter (std::unique_ptr<AAX_IParameter> parameter);
    /* Lookup by identifier goes through byID; lookup by index goes through the vector, in order of
       addition. */
    AAX_IParameter* GetParameterByID (AAX_CParamID id) const;
    int32_t GetParameterIndex (AAX_CParamID id) const;
    AAX_IParameter* GetParameter (int32_t index) const;
    /* The vector's size narrowed to int32_t, the type in which GetNumberOfParameters reports the
       count. */
    int32_t NumParameters() const noexcept { return static_cast<int32_t> (parameters.size()); }
    void RemoveAllParameters();

private:
    /* Not owned by the manager. */
    AAX_IAutomationDelegate* automationDelegate = nullptr;
    std::vector<std::unique_ptr<AAX_IParameter>> parameters;
    /* Keys are string copies of the identifiers and values point into parameters, so the two
       containers must change together. */
    std::map<std::string, AAX_IParameter*> byID;
};

/** Base of the plug-in's data-model object: parameters, automation, the
    controls chunk ('elck', every parameter except the filtered ones) and
    coefficient packets. */
class AAX_CEffectParameters : public AAX_IEffectParameters, public CACFUnknown
{
public:
    /* Four-character type code under which the controls chunk is listed. */
    static constexpr AAX_CTypeID kControlsChunkID = AAX_FourCC ('e', 'l', 'c', 'k');
    static constexpr const char* kControlsChunkName = "Complete Controls State";
    static constexpr const char* kMasterBypassID = "MasterBypassID";
    /* A four-character notification type code, built the same way as kControlsChunkID. */
    static constexpr AAX_CTypeID kPreviewNotification = AAX_FourCC ('A', 'S', 'P', 'v');

    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    ACF_DECLARE_STANDARD_UNKNOWN()
    AAX_Result InternalQueryInterface (const AAX_Guid& iid, void** out) override;

    AAX_Result Initialize (IACFUnknown* controller) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result GetNumberOfParameters (int32_t* count) const override;
    AAX_Result GetMasterBypassParameter (AAX_IString* id) const override;
    AAX_Result GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const override;
    AAX_Result GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const override;
    AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result GetParameterType (AAX_CParamID id, int32_t* type) const override;
    AAX_Result GetParameterOrientation (AAX_CParamID id, int32_t* orientation) const override;
    AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) override;
    AAX_Result GetParameterIndex (AAX_CParamID id, int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex (int32_t index, AAX_IString* id) const override;
    AAX_Result GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* value) const override;
    AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) override;
    AAX_Result TouchParameter (AAX_CParamID id) override;
    AAX_Result ReleaseParameter (AAX_CParamID id) override;
    AAX_Result UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touched) override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, int32_t source) override;
    AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override;
    AAX_Result GetNumberOfChunks (int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const override;
    AAX_Result GetChunkSize (AAX_CTypeID id, uint32_t* size) const override;
    AAX_Result GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* equal) const override;
    AAX_Result GetNumberOfChanges (int32_t* changes) const override;
    /* The inline overrides in this group do nothing: the non-const ones report AAX_SUCCESS and the
       const ones report AAX_ERROR_UNIMPLEMENTED. */
    AAX_Result HostOp41 (void*) override { return AAX_SUCCESS; }
    AAX_Result GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const override { return AAX_ERROR_UNIMPLEMENTED; }
    AAX_Result HostOp43 (void*, void*, void*, int32_t* out) const override;
    AAX_Result HostOp44 (void*) override { return AAX_SUCCESS; }
    AAX_Result HostOp45 (void*) override { return AAX_SUCCESS; }
    AAX_Result HostOp46 (void*) const override { return AAX_ERROR_UNIMPLEMENTED; }
    AAX_Result HostOp47 (void*) override { return AAX_SUCCESS; }
    AAX_Result HostOp48 (void*) override { return AAX_SUCCESS; }
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const override { return AAX_ERROR_UNIMPLEMENTED; }
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const override { return AAX_ERROR_UNIMPLEMENTED; }
    AAX_Result UpdatePageTable (uint32_t tableType, int32_t count, IACFUnknown* host, IACFUnknown* pageTable) const override;

    /** Hooks for the derived class. */
    virtual AAX_Result UpdatePageTableHook (uint32_t tableType, int32_t count, AAX_IPageTable& table) const;
    /* The default does nothing and reports success, so a derived class overrides it only when it
       has setup of its own. */
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    /* These accessors hand out raw pointers while this object keeps ownership; each is null
       whenever its wrapper is absent. */
    AAX_IController* Controller() const noexcept { return controller.get(); }
    AAX_ITransport* Transport() const noexcept { return transport.get(); }
    AAX_IAutomationDelegate* AutomationDelegate() const noexcept { return automationDelegate.get(); }

protected:
    /** The controls chunk, built into the parser from the current values. */
    void BuildChunkData() const;
    AAX_Result SetChunkFromParser();
    bool IsFiltered (AAX_CParamID id) const;
    /** Undoes Initialize; safe to call more than once. */
    void ReleaseHostState();

    int32_t numberOfChanges = 0;
    /* Both are mutable so that const methods, such as BuildChunkData and GetChunkSize, may rewrite
       them. */
    mutable int32_t chunkSize = 0;
    mutable AAX_CChunkDataParser chunkParser;
    /* Its Initialize takes a controller and the AAX_IEffectParameters whose parameters its
       single-value generator reads. */
    AAX_CPacketDispatcher packetDispatcher;
    AAX_CParameterManager parameterManager;
    /* Identifiers kept out of the controls chunk; being a set, an identifier added twice is held
       once. */
    std::set<std::string> filteredIDs;

private:
    /** A per-parameter query: -20001 for an unknown id, -20044 for a null out pointer. */
    template <typename Out, typename Read>
    AAX_Result readParameter (AAX_CParamID id, Out* out, Read&& read) const;

    /* Owned wrappers behind Controller, Transport and AutomationDelegate; destroyed in reverse
       order of declaration, automationDelegate first. */
    std::unique_ptr<AAX_VController> controller;
    std::unique_ptr<AAX_VTransport> transport;
    std::unique_ptr<AAX_VAutomationDelegate> automationDelegate;
};

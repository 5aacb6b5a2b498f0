/*
 * Declares the two plug-in-side interfaces the host drives once an effect instance exists. The
 * data model answers parameter, chunk, coefficient, curve and page table requests, and the GUI
 * receives a view container, reports its size and hears about parameter updates. Both begin with
 * Initialize, which receives a host unknown, and both end with Uninitialize. The trailing comments
 * mark every tenth slot, so a maintainer can check the table against the host's order;
 * AAX_IEffectParameters and AAX_IEffectGUI are the most-derived types.
 */
#pragma once

// The plug-in objects the host talks to after registration: the data-model
// object (parameters, chunks, coefficients) and the GUI object. The host
// calls them through these interfaces, in this slot order.

#include "aax/AAX_CChunkDataParser.h"
#include "aax/AAX_HostInterfaces.h"
#include "aax/AAX_IParameter.h"

class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // The controller arrives as a plain unknown, and the versioned controller interfaces can be
    // queried from it.
    virtual AAX_Result Initialize (IACFUnknown* controller) = 0;                                          // 4
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result GetNumberOfParameters (int32_t* count) const = 0;
    // The id is written into the host's own string object through AAX_IString, the only string
    // type that crosses here.
    virtual AAX_Result GetMasterBypassParameter (AAX_IString* id) const = 0;
    virtual AAX_Result GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const = 0;             // 10
    virtual AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const = 0;
    // length is the longest name the host asks for.
    virtual AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) = 0;
    virtual AAX_Result GetParameterType (AAX_CParamID id, int32_t* type) const = 0;
    virtual AAX_Result GetParameterOrientation (AAX_CParamID id, int32_t* orientation) const = 0;
    virtual AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) = 0;
    virtual AAX_Result GetParameterIndex (AAX_CParamID id, int32_t* index) const = 0;
    virtual AAX_Result GetParameterIDFromIndex (int32_t index, AAX_IString* id) const = 0;
    // selector picks which integer property of the parameter is reported through value.
    virtual AAX_Result GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* value) const = 0; // 20
    // The host's text comes in by const reference, while every text the plug-in returns goes out
    // through an AAX_IString pointer.
    virtual AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const = 0;
    virtual AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) = 0;
    virtual AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual AAX_Result TouchParameter (AAX_CParamID id) = 0;
    virtual AAX_Result ReleaseParameter (AAX_CParamID id) = 0;
    virtual AAX_Result UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touched) = 0;
    virtual AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, int32_t source) = 0; // 30
    virtual AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual AAX_Result GenerateCoefficients() = 0;
    // Fills size bytes at data for the given field index, as registered on a component descriptor.
    virtual AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const = 0;
    virtual AAX_Result GetNumberOfChunks (int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const = 0;
    // GetChunkSize reports the byte size a chunk of that id needs, ahead of GetChunk filling an
    // AAX_SPlugInChunk.
    virtual AAX_Result GetChunkSize (AAX_CTypeID id, uint32_t* size) const = 0;
    virtual AAX_Result GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* equal) const = 0;
    virtual AAX_Result GetNumberOfChanges (int32_t* changes) const = 0;                                   // 40
    virtual AAX_Result HostOp41 (void* data) = 0;
    // Maps count input values to count outputs for a curve type; slots 49 and 50 give the meters
    // and display range for the same type.
    virtual AAX_Result GetCurveData (AAX_CTypeID type, const float* in, uint32_t count, float* out) const = 0;
    virtual AAX_Result HostOp43 (void* a, void* b, void* c, int32_t* out) const = 0;
    virtual AAX_Result HostOp44 (void* data) = 0;
    virtual AAX_Result HostOp45 (void* data) = 0;
    virtual AAX_Result HostOp46 (void* data) const = 0;
    virtual AAX_Result HostOp47 (void* data) = 0;
    virtual AAX_Result HostOp48 (void* data) = 0;
    virtual AAX_Result GetCurveDataMeterIds (AAX_CTypeID type, uint32_t* xMeter, uint32_t* yMeter) const = 0;
    virtual AAX_Result GetCurveDataDisplayRange (AAX_CTypeID type, float* xMin, float* xMax, float* yMin, float* yMax) const = 0; // 50
    // Receives an empty page table to fill, together with the host unknown and the table type and
    // count.
    virtual AAX_Result UpdatePageTable (uint32_t tableType, int32_t count, IACFUnknown* host, IACFUnknown* pageTable) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFEffectParameters)
};

// The later versions add nothing this plug-in serves beyond the slots above;
// the object answers all four ids with the same table.
class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters { AAX_HOST_INTERFACE (AAX_IACFEffectParameters_V2) };
// These empty versions exist so that each version id names a distinct type whose table is the
// version 1 table.
class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2 { AAX_HOST_INTERFACE (AAX_IACFEffectParameters_V3) };
class AAX_IACFEffectParameters_V4 : public AAX_IACFEffectParameters_V3 { AAX_HOST_INTERFACE (AAX_IACFEffectParameters_V4) };

class AAX_IEffectParameters : public AAX_IACFEffectParameters_V4
{
    AAX_HOST_INTERFACE (AAX_IEffectParameters)
};

struct AAX_Point
{
    // vert comes before horz, so a view size is read as height first, then width.
    float vert = 0.0f;
    float horz = 0.0f;
};

class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* host) = 0;                               // 4
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result HostOp6 (void* data) = 0;
    // The container arrives as an unknown; AAX_IACFViewContainer, queried from it, yields the type
    // and native parent.
    virtual AAX_Result SetViewContainer (IACFUnknown* view) = 0;
    virtual AAX_Result GetViewSize (AAX_Point* size) const = 0;
    virtual AAX_Result HostOp9 (void* data) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;                                       // 10
    // Only the id is passed, so the GUI reads the parameter's new value itself.
    virtual AAX_Result ParameterUpdated (AAX_CParamID id) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
    // The highlight state is an AAX_CBoolean, and the colour is a plain int32_t.
    virtual AAX_Result SetControlHighlightInfo (AAX_CParamID id, AAX_CBoolean highlighted, int32_t colour) = 0;
    AAX_HOST_INTERFACE (AAX_IACFEffectGUI)
};

class AAX_IEffectGUI : public AAX_IACFEffectGUI
{
    AAX_HOST_INTERFACE (AAX_IEffectGUI)
};

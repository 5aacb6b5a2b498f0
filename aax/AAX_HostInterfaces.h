/*
 * Declares the ids and abstract tables through which the module and the AAX host call each other.
 * Each id is a constexpr AAX_Guid produced by a local macro, which is undefined again once the ids
 * are written. Each interface is an abstract class whose pure virtuals must stay in their written
 * order and keep their signatures, because the host dispatches by slot position. Derivation
 * carries that layout, so a pointer obtained for a later version id also serves every operation of
 * the earlier versions.
 */
#pragma once

// The interfaces through which the AAX host and this library meet: the ids
// the layer asks for and the operations it calls, in the host's slot order.
// Each host interface begins with the three unknown operations, so its own
// operations start at slot 4; a later version of an interface extends the
// earlier one and continues its slot numbering. Operations whose meaning is
// the host's own and which the layer only forwards are named after their slot
// (HostOpN) and carry one untyped argument.
//
// Interfaces are never deleted through a pointer to them: objects go away
// when their last reference is released, hence the protected destructors.

#include "aax/AAX_Types.h"

// The fields follow the usual guid layout: one 32-bit value, two 16-bit values, then eight bytes.
// Because a const namespace-scope variable has internal linkage, each translation unit gets its
// own copy without a clash at link time.
#define AAX_GUID_DEF(name, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7) \
    constexpr AAX_Guid name { d1, d2, d3, { b0, b1, b2, b3, b4, b5, b6, b7 } };

// Each id must match the host's value in every field; a single altered byte makes it a different
// id, and lookups with it then fail.
AAX_GUID_DEF (IID_IACFUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)
AAX_GUID_DEF (IID_IACFComponentFactory, 0x382B6A96, 0x7FD0, 0x11D6, 0xBC, 0xFE, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24)
AAX_GUID_DEF (IID_IACFPluginDefinition, 0x00EEF015, 0x7FD0, 0x11D6, 0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24)

AAX_GUID_DEF (AAXCompID_HostServices, 0x88882C2D, 0xEBBC, 0x42EF, 0xC0, 0xAB, 0x89, 0x81, 0xB0, 0xBD, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXHostServicesV1, 0x96D42C2D, 0xEBBC, 0x41EF, 0xB0, 0xAB, 0x99, 0x91, 0xA0, 0xED, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXHostServicesV2, 0xA207EE9E, 0xB442, 0x11E4, 0xA7, 0x1E, 0x12, 0xE3, 0xF5, 0x12, 0xA3, 0x38)

AAX_GUID_DEF (IID_IAAXTransportV1, 0x5CEE4EF4, 0x6337, 0x4359, 0xB6, 0x3B, 0xFE, 0x58, 0xDC, 0x36, 0x54, 0x3A)
AAX_GUID_DEF (IID_IAAXTransportV2, 0x203CBD9F, 0x982C, 0x4FE6, 0xA8, 0x27, 0x07, 0x48, 0x02, 0x57, 0xAE, 0xC3)
AAX_GUID_DEF (IID_IAAXAutomationDelegateV1, 0x9D5E3D3D, 0x42DC, 0x5EFA, 0x22, 0x17, 0xEE, 0xE2, 0xE8, 0xE5, 0x3E, 0x2E)
AAX_GUID_DEF (IID_IAAXControllerV1, 0x9D5E3E3D, 0x52DC, 0x5EFB, 0x20, 0x18, 0xDE, 0x1D, 0xE2, 0xE6, 0x3F, 0x4E)
AAX_GUID_DEF (IID_IAAXControllerV2, 0x4C59AA0E, 0xD7C0, 0x4205, 0x8B, 0x6C, 0x32, 0x46, 0x8D, 0x42, 0xD2, 0x02)
AAX_GUID_DEF (IID_IAAXControllerV3, 0xDD6F168C, 0xDA86, 0x44F8, 0xB8, 0x64, 0xD6, 0xCD, 0x22, 0x19, 0x26, 0xE7)
AAX_GUID_DEF (IID_IAAXPageTableControllerV1, 0x2E9D35FB, 0xBACC, 0x4B2C, 0xB5, 0xD7, 0xC6, 0xE8, 0x51, 0xF5, 0x69, 0xBD)
AAX_GUID_DEF (IID_IAAXPageTableControllerV2, 0x06C6B83E, 0x9D87, 0x4938, 0x8A, 0x38, 0xF8, 0xE4, 0x5B, 0x10, 0xA2, 0x4A)
AAX_GUID_DEF (IID_IAAXPageTableV1, 0x33C9E5BE, 0x1CE3, 0x4085, 0x91, 0xA7, 0x09, 0xD6, 0xF8, 0xEE, 0x4B, 0x64)
AAX_GUID_DEF (AAXCompID_PageTable, 0xDBC22879, 0xA24E, 0x4AC6, 0x97, 0x21, 0x93, 0x8B, 0x72, 0xD8, 0xE8, 0x1B)
AAX_GUID_DEF (IID_IAAXViewContainerV1, 0x22DA0BBC, 0xD550, 0x4D5E, 0x8C, 0xC6, 0x73, 0x44, 0x83, 0xB8, 0x83, 0x7F)
AAX_GUID_DEF (IID_IAAXViewContainerV2, 0x9143A0BE, 0x7A79, 0x4D02, 0xAE, 0x25, 0xAA, 0xDB, 0xA7, 0x6A, 0x50, 0xB2)

AAX_GUID_DEF (AAXCompID_Collection, 0x89882C2D, 0x77BC, 0x42EF, 0x70, 0x7B, 0x79, 0x81, 0xB7, 0xBD, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXCollectionV1, 0x96D42C2D, 0xEBBC, 0x41DF, 0xB1, 0xAB, 0x99, 0x91, 0xA2, 0xEE, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXDescriptionHostV1, 0xE5BC71DF, 0x4C1F, 0x4CC4, 0x81, 0x4A, 0x5A, 0x7D, 0xD0, 0xE7, 0x0E, 0xF5)
AAX_GUID_DEF (IID_IAAXHostDefinition, 0xE51741F1, 0x7FCF, 0x11D6, 0xAA, 0xC3, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24)
AAX_GUID_DEF (AAXCompID_EffectDescriptor, 0x89872C2D, 0x75BC, 0x423F, 0x40, 0x1B, 0xF9, 0xA1, 0xBA, 0xAD, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXEffectDescriptorV1, 0x96D42C2D, 0xEBBC, 0x41EF, 0xD1, 0xCB, 0x49, 0x94, 0x42, 0xE4, 0x0F, 0xDA)
AAX_GUID_DEF (IID_IAAXEffectDescriptorV2, 0x41ECCC52, 0x416B, 0x4072, 0x84, 0xBD, 0x40, 0xB0, 0x52, 0x10, 0xA7, 0x4C)
AAX_GUID_DEF (AAXCompID_ComponentDescriptor, 0x94872C3D, 0x95BC, 0x413D, 0xD0, 0xDB, 0xD9, 0xB1, 0x2A, 0xAD, 0x0C, 0xCA)
AAX_GUID_DEF (IID_IAAXComponentDescriptorV1, 0x96E42C2D, 0xE2BC, 0x51EF, 0x61, 0xC7, 0x48, 0x99, 0x4A, 0xEB, 0x0C, 0xDA)
AAX_GUID_DEF (IID_IAAXComponentDescriptorV2, 0x1895259E, 0xAAA9, 0x4F0F, 0xA9, 0x85, 0x14, 0x98, 0x37, 0xB7, 0x6F, 0x89)
AAX_GUID_DEF (IID_IAAXComponentDescriptorV3, 0x979CFCD4, 0x2BCB, 0x43AE, 0x9C, 0xD0, 0x2D, 0x0E, 0xCD, 0x2A, 0xDC, 0xD5)
AAX_GUID_DEF (AAXCompID_PropertyMap, 0xA587AD3D, 0xD53C, 0x4ADC, 0xD0, 0xDD, 0xD9, 0xD1, 0x2D, 0xDD, 0xDC, 0xDA)
AAX_GUID_DEF (IID_IAAXPropertyMapV1, 0x96EE2C2D, 0xEECC, 0x5EFF, 0xE2, 0xD7, 0xE8, 0x49, 0xE3, 0xE2, 0xEE, 0xEE)
AAX_GUID_DEF (IID_IAAXPropertyMapV2, 0x7177DF80, 0x7C9C, 0x11E2, 0xB9, 0x2A, 0x08, 0x00, 0x20, 0x0C, 0x9A, 0x66)
AAX_GUID_DEF (IID_IAAXPropertyMapV3, 0x6D4AB208, 0xD34B, 0x4368, 0xB4, 0xF1, 0x58, 0xBC, 0x24, 0x3F, 0x45, 0xC9)
AAX_GUID_DEF (IID_IAAXFeatureInfoV1, 0x24545609, 0xA7C4, 0x44D4, 0xAB, 0xB8, 0xCF, 0x13, 0xEA, 0x9D, 0x0B, 0xDF)
/** The feature whose support level and properties tell which stem formats the host supports. */
AAX_GUID_DEF (AAXATTR_ClientFeature_StemFormats, 0x729DD3E6, 0xD3DC, 0x484C, 0x91, 0x69, 0xF0, 0x64, 0xA0, 0x12, 0x60, 0x1D)

AAX_GUID_DEF (IID_IAAXEffectParametersV1, 0x964E333D, 0x334C, 0x533F, 0xC2, 0xC7, 0x38, 0x34, 0xC3, 0xC2, 0x3E, 0x3E)
AAX_GUID_DEF (IID_IAAXEffectParametersV2, 0xF1F47D06, 0x308F, 0x4CC5, 0x9C, 0x7C, 0x50, 0xA8, 0x3F, 0x8A, 0xB8, 0x13)
AAX_GUID_DEF (IID_IAAXEffectParametersV3, 0xD2540E9D, 0x9163, 0x42BB, 0xA6, 0xFD, 0x81, 0xE1, 0x0E, 0xA3, 0x24, 0x98)
AAX_GUID_DEF (IID_IAAXEffectParametersV4, 0x2E485536, 0x31A3, 0x4697, 0x9C, 0x16, 0xE5, 0x9B, 0xF6, 0xB2, 0x8A, 0x41)
AAX_GUID_DEF (IID_IAAXEffectGUIV1, 0x964E323D, 0x424C, 0x5E1A, 0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E)

#undef AAX_GUID_DEF

#define AAX_HOST_INTERFACE(Name) \
protected:                       \
    ~Name() = default;           \
                                 \
public:

/** The unknown every ACF interface begins with. QueryInterface returns 0
    and one added reference on success, anything else on failure. */
class IACFUnknown
{
public:
    // On success the caller owns the added reference and must balance it with one Release.
    virtual AAX_Result QueryInterface (const AAX_Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    // The destructor this macro declares is not virtual, so it adds no table slot, and the three
    // unknown operations stay in slots 1 to 3.
    AAX_HOST_INTERFACE (IACFUnknown)
};

// The objects it creates are named by class id, such as AAXCompID_HostServices or
// AAXCompID_PageTable, while iid picks which interface of the new object comes back.
class IACFComponentFactory : public IACFUnknown
{
public:
    /** Creates a host object; the out pointer receives one counted reference. */
    virtual AAX_Result CreateComponent (const AAX_Guid& classID, IACFUnknown* outer,
                                        const AAX_Guid& iid, void** out) = 0;
    AAX_HOST_INTERFACE (IACFComponentFactory)
};

// Trace sits in slot 5, behind the forwarded slot 4, and takes text that is already formatted and
// terminated.
class AAX_IACFHostServices : public IACFUnknown
{
public:
    virtual AAX_Result HostOp4 (void* data) = 0;
    virtual AAX_Result Trace (int32_t priority, const char* text) = 0;
    AAX_HOST_INTERFACE (AAX_IACFHostServices)
};

// Version 2 only appends slot 6, so code holding a version 2 pointer can still call Trace through
// it.
class AAX_IACFHostServices_V2 : public AAX_IACFHostServices
{
public:
    virtual AAX_Result HostOp6 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFHostServices_V2)
};

class AAX_IACFTransport : public IACFUnknown
{
public:
    // Every transport query is const and answers through out pointers, leaving the result code
    // free for errors; tempo is in beats per minute, positions in ticks or samples as each name
    // says.
    virtual AAX_Result GetTempo (double* beatsPerMinute) const = 0;                            // 4
    virtual AAX_Result GetMeter (int32_t* numerator, int32_t* denominator) const = 0;          // 5
    virtual AAX_Result IsPlaying (bool* playing) const = 0;                                    // 6
    virtual AAX_Result GetTickPosition (int64_t* ticks) const = 0;                             // 7
    virtual AAX_Result GetLoop (bool* looping, int64_t* startTick, int64_t* endTick) const = 0; // 8
    virtual AAX_Result GetRealtimeSamplePosition (int64_t* samples) const = 0;                 // 9
    virtual AAX_Result GetPlayingTickPosition (int64_t* ticks) const = 0;                      // 10
    // These three slots must stay declared even though unused, or the version 2 operations would
    // land in the wrong slots.
    virtual AAX_Result HostOp11 (void* data) const = 0;
    virtual AAX_Result HostOp12 (void* data) const = 0;
    virtual AAX_Result HostOp13 (void* data) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFTransport)
};

class AAX_IACFTransport_V2 : public AAX_IACFTransport
{
public:
    // Timeline position here is in samples, alongside the realtime sample position of slot 9.
    virtual AAX_Result GetTimelineSamplePosition (int64_t* samples) const = 0;          // 14
    /** Frame-rate codes: 0 24, 1 25, 2 29.97 drop, 3 30, 4 29.97, 5 30 drop. */
    virtual AAX_Result GetTimeCode (int32_t* frameRate, int64_t* offset) const = 0;     // 15
    virtual AAX_Result HostOp16 (void* data) const = 0;
    virtual AAX_Result HostOp17 (void* data) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFTransport_V2)
};

// Slots 4 to 9 are typed and take the parameter id. Values in the two post operations are
// normalised doubles; slot 10 is only forwarded.
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result RegisterParameter (AAX_CParamID id) = 0;                    // 4
    virtual AAX_Result UnregisterParameter (AAX_CParamID id) = 0;                  // 5
    virtual AAX_Result PostSetValueRequest (AAX_CParamID id, double normalised) = 0; // 6
    virtual AAX_Result PostCurrentValue (AAX_CParamID id, double normalised) = 0;  // 7
    virtual AAX_Result PostTouchRequest (AAX_CParamID id) = 0;                     // 8
    virtual AAX_Result PostReleaseRequest (AAX_CParamID id) = 0;                   // 9
    virtual AAX_Result HostOp10 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFAutomationDelegate)
};

class AAX_IACFController : public IACFUnknown
{
public:
    // Slot 4 is a forwarded operation, so the first typed one, GetSampleRate, sits at slot 5.
    virtual AAX_Result HostOp4 (void* data) const = 0;
    virtual AAX_Result GetSampleRate (float* rate) const = 0;                        // 5
    virtual AAX_Result GetInputStemFormat (int32_t* format) const = 0;               // 6
    virtual AAX_Result GetOutputStemFormat (int32_t* format) const = 0;              // 7
    virtual AAX_Result HostOp8 (void* data) const = 0;
    virtual AAX_Result HostOp9 (void* data) const = 0;
    virtual AAX_Result HostOp10 (void* data) const = 0;
    // Only this and PostPacket are non-const in version 1; every other controller operation is a
    // const query.
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;                       // 11
    virtual AAX_Result HostOp12 (void* data) const = 0;
    // port is a field index, the same kind of index AddDataInPort takes, and size counts bytes at
    // data.
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) = 0; // 13
    virtual AAX_Result HostOp14 (void* data) const = 0;
    virtual AAX_Result HostOp15 (void* data) const = 0;
    virtual AAX_Result HostOp16 (void* data) const = 0;
    virtual AAX_Result HostOp17 (void* data) const = 0;
    virtual AAX_Result HostOp18 (void* data) const = 0;
    virtual AAX_Result HostOp19 (void* data) const = 0;
    virtual AAX_Result HostOp20 (void* data) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFController)
};

class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    // Slot 21 is the one forwarded operation here with more than one argument, so its signature
    // has to match the host's exactly.
    virtual AAX_Result HostOp21 (void* a, void* b, int64_t c, int64_t d) const = 0;
    virtual AAX_Result HostOp22 (void* data) const = 0;
    // Unlike its neighbours, slot 23 answers through a typed int64_t pointer.
    virtual AAX_Result HostOp23 (int64_t* out) const = 0;
    virtual AAX_Result HostOp24 (void* data) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFController_V2)
};

class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    // Version 3 appends slots 25 and 26 after the four version 2 slots.
    virtual AAX_Result HostOp25 (void* data) const = 0;
    /** An integer the plug-in consults while matching its bus layouts to the host's. */
    virtual AAX_Result GetLayoutHint (int32_t* value) const = 0;                     // 26
    AAX_HOST_INTERFACE (AAX_IACFController_V3)
};

/** Source of copies of the host's page tables; the last argument of each
    copy operation is the empty table that receives the copy. */
class AAX_IACFPageTableController : public IACFUnknown
{
public:
    // The integer arguments pass through unnamed. The callee writes the copy into table rather
    // than returning a new object, so the caller supplies table and keeps its own reference to it.
    virtual AAX_Result CopyTableForEffect (int32_t a, int32_t b, int32_t c, int32_t d, IACFUnknown* table) const = 0;
    virtual AAX_Result CopyTableOfLayout (int32_t a, int32_t b, int32_t c, IACFUnknown* table) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFPageTableController)
};

class AAX_IACFPageTableController_V2 : public AAX_IACFPageTableController
{
public:
    // The file-reading variants take two more integers than their counterparts in slots 4 and 5,
    // and fill table the same way.
    virtual AAX_Result CopyTableForEffectFromFile (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, IACFUnknown* table) const = 0;
    virtual AAX_Result CopyTableOfLayoutFromFile (int32_t a, int32_t b, int32_t c, int32_t d, IACFUnknown* table) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFPageTableController_V2)
};

class AAX_IACFPageTable : public IACFUnknown
{
public:
    // All nine page table operations, slots 4 to 12, are forwarded only, so this class fixes just
    // the table length.
    virtual AAX_Result HostOp4 (void* data) = 0;
    virtual AAX_Result HostOp5 (void* data) = 0;
    virtual AAX_Result HostOp6 (void* data) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_Result HostOp8 (void* data) = 0;
    virtual AAX_Result HostOp9 (void* data) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
    virtual AAX_Result HostOp11 (void* data) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFPageTable)
};

/** View types: the plug-in attaches its window when the type is this one. */
constexpr int32_t AAX_eViewContainer_Type_NativeWindow = 3;

// GetNativePointer hands back the parent to attach to, and what that pointer is depends on the
// type GetType reports.
class AAX_IACFViewContainer : public IACFUnknown
{
public:
    virtual AAX_Result GetType (int32_t* type) = 0;                 // 4
    virtual AAX_Result GetNativePointer (void** parent) = 0;        // 5
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;      // 6
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_Result HostOp8 (void* data) = 0;
    virtual AAX_Result HostOp9 (void* data) = 0;
    virtual AAX_Result HostOp10 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFViewContainer)
};

class AAX_IACFViewContainer_V2 : public AAX_IACFViewContainer
{
public:
    // Version 2 appends three forwarded slots after slot 10.
    virtual AAX_Result HostOp11 (void* data) = 0;
    virtual AAX_Result HostOp12 (void* data) = 0;
    virtual AAX_Result HostOp13 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFViewContainer_V2)
};

// ---- Description time ------------------------------------------------------

/** What the registration hands back to the host; the layer only queries for it. */
class AAX_IACFPluginDefinition : public IACFUnknown
{
    // It declares nothing beyond the unknown operations, because the layer uses it only as an id
    // to query for.
    AAX_HOST_INTERFACE (AAX_IACFPluginDefinition)
};

// Like the plug-in definition, it has only the three unknown slots.
class AAX_IACFHostDefinition : public IACFUnknown
{
    AAX_HOST_INTERFACE (AAX_IACFHostDefinition)
};

class AAX_IACFCollection : public IACFUnknown
{
public:
    virtual AAX_Result HostOp4 (void* data) = 0;
    virtual AAX_Result HostOp5 (void* data) = 0;
    virtual AAX_Result HostOp6 (void* data) = 0;
    virtual AAX_Result HostOp7 (void* data) = 0;
    // AddEffect pairs an effect id string with a descriptor built through
    // AAX_IACFEffectDescriptor, after the four forwarded slots 4 to 7.
    virtual AAX_Result AddEffect (const char* effectID, IACFUnknown* effectDescriptor) = 0; // 8
    virtual AAX_Result SetManufacturerName (const char* name) = 0;                         // 9
    virtual AAX_Result AddPackageName (const char* name) = 0;                              // 10
    // The package version is passed as one unsigned 32-bit number.
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;                           // 11
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;                       // 12
    AAX_HOST_INTERFACE (AAX_IACFCollection)
};

/** Signature of the creation callbacks an effect names: a new object with no reference taken. */
using AAX_CreateObjectProc = IACFUnknown* (*)();
// These values tag the pointer given to AddProcPtr: 0 marks the creator of the parameters object,
// 1 the creator of the GUI object.
constexpr int32_t AAX_eProcPtrID_Create_EffectParameters = 0;
constexpr int32_t AAX_eProcPtrID_Create_EffectGUI = 1;

class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    // An effect is assembled by adding component descriptors, names, categories, creation procs,
    // meters and a property map, and the finished descriptor is then handed to AddEffect.
    virtual AAX_Result AddComponent (IACFUnknown* componentDescriptor) = 0;          // 4
    virtual AAX_Result AddName (const char* name) = 0;                               // 5
    virtual AAX_Result AddCategory (uint32_t category) = 0;                          // 6
    virtual AAX_Result HostOp7 (void* data) = 0;
    // proc travels as void* and is meant to be an AAX_CreateObjectProc, with procID telling the
    // host which object it creates.
    virtual AAX_Result AddProcPtr (void* proc, int32_t procID) = 0;                  // 8
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;                 // 9
    virtual AAX_Result HostOp10 (void* data) = 0;
    // Each meter gets an id, a display name and its own property map. AddMeters on a component
    // takes ids of the same AAX_CTypeID kind.
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, IACFUnknown* propertyMap) = 0; // 11
    AAX_HOST_INTERFACE (AAX_IACFEffectDescriptor)
};

class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    virtual AAX_Result HostOp12 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFEffectDescriptor_V2)
};

/** The audio callback a component registers: the host calls it with its
    context instances (here one, holding the fields the component described). */
using AAX_ProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);
using AAX_InitProc = int32_t (*)(const void* instance, int32_t action);

class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    // Each Add call names the field index at which the host places that item in the context
    // instance it hands to the process callback.
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;                       // 4
    virtual AAX_Result HostOp5 (void* data) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;                      // 6
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;             // 7
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;                    // 8
    // packetSize fixes the size of the packets this port carries, the unit PostPacket sends.
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize) = 0; // 9
    // Here the size is a signed int32_t, unlike the unsigned packet size of slot 9.
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t size) = 0;     // 10
    // meterIDs points at count consecutive meter ids.
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) = 0; // 11
    virtual AAX_Result HostOp12 (void* data) = 0;
    virtual AAX_Result HostOp13 (void* data) = 0;
    virtual AAX_Result HostOp14 (void* data) = 0;
    virtual AAX_Result HostOp15 (void* data) = 0;
    virtual AAX_Result HostOp16 (void* data) = 0;
    // Registers a native process callback together with init and background routines and a
    // property map; the host writes the new procedure's id through outID.
    virtual AAX_Result AddProcessProc_Native (AAX_ProcessProc process, IACFUnknown* properties, AAX_InitProc init,
                                              void* background, int32_t* outID) = 0; // 17
    // Instead of passing pointers, the TI variant names its routines by string inside the library
    // named by dllName.
    virtual AAX_Result AddProcessProc_TI (const char* dllName, const char* processName, IACFUnknown* properties,
                                          const char* initName, const char* backgroundName, int32_t* outID) = 0; // 18
    virtual AAX_Result HostOp19 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFComponentDescriptor)
};

class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    virtual AAX_Result HostOp20 (void* data) = 0;
    AAX_HOST_INTERFACE (AAX_IACFComponentDescriptor_V2)
};

class AAX_IACFComponentDescriptor_V3 : public AAX_IACFComponentDescriptor_V2
{
public:
    // Version 3 registers several process procedures from one property map, writing their ids into
    // outIDs, which holds capacity entries.
    virtual AAX_Result AddProcessProcs (IACFUnknown* properties, int32_t* outIDs, int32_t capacity) = 0; // 21
    AAX_HOST_INTERFACE (AAX_IACFComponentDescriptor_V3)
};

class AAX_IACFPropertyMap : public IACFUnknown
{
public:
    // GetProperty answers with an AAX_CBoolean rather than a result code, and the value comes back
    // through its pointer.
    virtual AAX_CBoolean GetProperty (AAX_EProperty id, AAX_CPropertyValue* value) const = 0; // 4
    virtual AAX_Result AddProperty (AAX_EProperty id, AAX_CPropertyValue value) = 0;       // 5
    virtual AAX_Result RemoveProperty (AAX_EProperty id) = 0;                               // 6
    AAX_HOST_INTERFACE (AAX_IACFPropertyMap)
};

class AAX_IACFPropertyMap_V2 : public AAX_IACFPropertyMap
{
public:
    virtual AAX_Result HostOp7 (void* data) = 0;
    virtual AAX_CBoolean HostOp8 (void* data) const = 0;
    AAX_HOST_INTERFACE (AAX_IACFPropertyMap_V2)
};

class AAX_IACFPropertyMap_V3 : public AAX_IACFPropertyMap_V2
{
public:
    // Version 3 stores pointer-valued properties beside the AAX_CPropertyValue ones of slots 4 and
    // 5.
    virtual AAX_CBoolean GetPointerProperty (AAX_EProperty id, const void** value) const = 0; // 9
    virtual AAX_Result AddPointerProperty (AAX_EProperty id, const void* value) = 0;         // 10
    AAX_HOST_INTERFACE (AAX_IACFPropertyMap_V3)
};

class AAX_IACFDescriptionHost : public IACFUnknown
{
public:
    // Returns, as an unknown, the host's information on a feature id such as
    // AAXATTR_ClientFeature_StemFormats, which is then queried for AAX_IACFFeatureInfo.
    virtual AAX_Result AcquireFeatureProperties (const AAX_Guid& feature, IACFUnknown** out) = 0;
    AAX_HOST_INTERFACE (AAX_IACFDescriptionHost)
};

class AAX_IACFFeatureInfo : public IACFUnknown
{
public:
    // The support level comes back as an integer; AcquireProperties adds the feature's detailed
    // properties as a separate unknown.
    virtual AAX_Result SupportLevel (int32_t* level) const = 0;
    virtual AAX_Result AcquireProperties (IACFUnknown** out) = 0;
    AAX_HOST_INTERFACE (AAX_IACFFeatureInfo)
};


/*
 * Implements a small in-process host that loads a plug-in module and drives it through its
 * reference-counted interfaces. Each host-side object derives from HostObject, which counts
 * references, tracks how many objects are alive and answers queries through its class's find,
 * refusing ids a test has disabled. Module loads the library and its entry points;
 * Host::startAndRegister starts it, and the plug-in then builds its description by creating
 * collection, effect, component and property-map objects through HostUnknown's factory. Those
 * objects write into shared records gathered in host.description. Instance uses the effect
 * record's procedure pointers to create the data-model object and the GUI, hands both a
 * ControllerContext, and process runs a component matching the host's stem formats. Entries
 * without real behaviour log their name through host.note and return a recorded result, so tests
 * can see which ones the plug-in called.
 */
#include "AaxTestHost.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace aaxhost
{
namespace
{
// Counts every HostObject alive across all hosts: the constructor increments it and the destructor
// decrements it, so after teardown a test can check that every acquired object was released.
std::atomic<int32_t> liveObjects { 0 };
}

int32_t liveHostObjects() noexcept { return liveObjects.load(); }

// Linear search for the first field registered under kind; answers -1 when none was added.
AAX_CFieldIndex ComponentRecord::fieldOf (const std::string& kind) const
{
    for (const auto& [k, index] : fields)
        if (k == kind)
            return index;
    return -1;
}

HostObject::HostObject (Host& h) : host (h) { ++liveObjects; }
HostObject::~HostObject() { --liveObjects; }

// Deletes the object when its last reference goes; the count returned is the one after the
// decrement, so 0 means the object no longer exists.
uint32_t HostObject::release() noexcept
{
    const auto count = --refs;
    if (count == 0)
        delete this;
    return count;
}

// Clears *out first, so every failure leaves a null pointer. A disabled id is refused before the
// class's find is asked, and a success adds a reference that belongs to the caller.
AAX_Result HostObject::query (const AAX_Guid& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    *out = nullptr;
    if (! host.isEnabled (iid))
        return ACF_E_NOINTERFACE;
    if (void* answer = find (iid))
    {
        *out = answer;
        addRef();
        return ACF_OK;
    }
    return ACF_E_NOINTERFACE;
}

// Maps the three unknown methods onto the shared HostObject implementations, for classes with a
// single query path.
#define AAXHOST_UNKNOWN()                                                                            \
    AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override { return query (iid, out); } \
    uint32_t AddRef() override { return addRef(); }                                                    \
    uint32_t Release() override { return release(); }

// Defines an entry HostOpN that logs "prefix.N" through host.note and returns recordedResult (N);
// the const form is for const entries.
#define AAXHOST_OP(prefix, n) \
    AAX_Result HostOp##n (void*) override { host.note (prefix "." #n); return recordedResult (n); }
#define AAXHOST_CONST_OP(prefix, n) \
    AAX_Result HostOp##n (void*) const override { host.note (prefix "." #n); return recordedResult (n); }

// ---- Host services ----------------------------------------------------------

class HostServices final : public HostObject, public AAX_IACFHostServices_V2
{
public:
    using HostObject::HostObject;
    AAXHOST_UNKNOWN()
    AAXHOST_OP ("hostServices", 4)
    AAX_Result Trace (int32_t priority, const char* text) override
    {
        // A null text is stored as an empty string; traces keep their priority and their call
        // order.
        host.traces.emplace_back (priority, text != nullptr ? text : "");
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("hostServices", 6)

protected:
    // All three ids get the same V2 interface pointer.
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXHostServicesV1 || iid == IID_IAAXHostServicesV2 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFHostServices_V2*> (this);
        return nullptr;
    }
};

// ---- Description objects -----------------------------------------------------

class PropertyMap final : public HostObject, public AAX_IACFPropertyMap_V3
{
public:
    using HostObject::HostObject;
    // Properties live in a shared record, so the process procedures and effects that keep it still
    // see them after the map object is released.
    std::shared_ptr<PropertyRecord> record = std::make_shared<PropertyRecord>();

    AAXHOST_UNKNOWN()
    AAX_CBoolean GetProperty (AAX_EProperty id, AAX_CPropertyValue* value) const override
    {
        // An unknown id or a null output gives false and leaves *value untouched.
        const auto it = record->values.find (id);
        if (it == record->values.end() || value == nullptr)
            return false;
        *value = it->second;
        return true;
    }
    AAX_Result AddProperty (AAX_EProperty id, AAX_CPropertyValue value) override
    {
        // Adding an id that already exists overwrites its value.
        record->values[id] = value;
        return AAX_SUCCESS;
    }
    AAX_Result RemoveProperty (AAX_EProperty id) override
    {
        // Removal clears the id from both the value table and the pointer table.
        record->values.erase (id);
        record->pointers.erase (id);
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("propertyMap", 7)
    AAX_CBoolean HostOp8 (void*) const override
    {
        // Unlike the generated stubs, this entry answers true rather than a recorded result.
        host.note ("propertyMap.8");
        return true;
    }
    AAX_CBoolean GetPointerProperty (AAX_EProperty id, const void** value) const override
    {
        const auto it = record->pointers.find (id);
        if (it == record->pointers.end() || value == nullptr)
            return false;
        *value = it->second;
        return true;
    }
    AAX_Result AddPointerProperty (AAX_EProperty id, const void* value) override
    {
        record->pointers[id] = value;
        return AAX_SUCCESS;
    }

protected:
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXPropertyMapV1 || iid == IID_IAAXPropertyMapV2 || iid == IID_IAAXPropertyMapV3 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFPropertyMap_V3*> (this);
        return nullptr;
    }
};

// Casting first to the V3 interface puts the pointer back at that base before stepping down to
// PropertyMap; a null map gives a null record without any cast.
std::shared_ptr<PropertyRecord> recordOf (IACFUnknown* map)
{
    // Only maps this host made can arrive here; their interface is the V3 one.
    if (map == nullptr)
        return nullptr;
    return static_cast<PropertyMap*> (static_cast<AAX_IACFPropertyMap_V3*> (map))->record;
}

class ComponentDescriptor final : public HostObject, public AAX_IACFComponentDescriptor_V3
{
public:
    using HostObject::HostObject;
    // Shared, so the effect record keeps this description after the descriptor object is released.
    std::shared_ptr<ComponentRecord> record = std::make_shared<ComponentRecord>();
    // Procedure ids start at 1 and rise by one for each procedure this component adds, whether
    // native, TI or from a property map.
    int32_t nextProcID = 1;

    AAXHOST_UNKNOWN()
    AAX_Result AddAudioIn (AAX_CFieldIndex f) override { return field ("audioIn", f); }
    AAXHOST_OP ("component", 5)
    AAX_Result AddAudioOut (AAX_CFieldIndex f) override { return field ("audioOut", f); }
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex f) override { return field ("bufferLength", f); }
    AAX_Result AddSampleRate (AAX_CFieldIndex f) override { return field ("sampleRate", f); }
    AAX_Result AddDataInPort (AAX_CFieldIndex f, uint32_t size) override
    {
        // Data-in ports and private data also remember their sizes, from which process allocates
        // their field memory.
        record->dataInPorts[f] = size;
        return field ("dataIn", f);
    }
    AAX_Result AddPrivateData (AAX_CFieldIndex f, int32_t size) override
    {
        record->privateData[f] = size;
        return field ("privateData", f);
    }
    AAX_Result AddMeters (AAX_CFieldIndex f, const AAX_CTypeID* ids, uint32_t count) override
    {
        // A null id array adds no meters but still registers the field.
        for (uint32_t i = 0; ids != nullptr && i < count; ++i)
            record->meters.push_back (ids[i]);
        return field ("meters", f);
    }
    AAXHOST_OP ("component", 12)
    AAXHOST_OP ("component", 13)
    AAXHOST_OP ("component", 14)
    AAXHOST_OP ("component", 15)
    AAXHOST_OP ("component", 16)
    AAX_Result AddProcessProc_Native (AAX_ProcessProc process, IACFUnknown* properties, AAX_InitProc init, void*, int32_t* outID) override
    {
        host.note ("component.17");
        // Keeps the native process and init pointers with the properties record; the new id is
        // written back only when the caller gave somewhere to put it.
        ProcessProcRecord r;
        r.process = process;
        r.init = init;
        r.properties = recordOf (properties);
        r.id = nextProcID++;
        record->processProcs.push_back (r);
        if (outID != nullptr)
            *outID = r.id;
        return AAX_SUCCESS;
    }
    AAX_Result AddProcessProc_TI (const char* dll, const char* process, IACFUnknown* properties, const char*, const char*, int32_t* outID) override
    {
        host.note ("component.18");
        ProcessProcRecord r;
        // Keeps the library and procedure names, with null names as empty strings, and assigns no
        // native process pointer.
        r.tiDll = dll != nullptr ? dll : "";
        r.tiProcess = process != nullptr ? process : "";
        r.properties = recordOf (properties);
        r.id = nextProcID++;
        record->processProcs.push_back (r);
        if (outID != nullptr)
            *outID = r.id;
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("component", 19)
    AAXHOST_OP ("component", 20)
    AAX_Result AddProcessProcs (IACFUnknown* properties, int32_t* outIDs, int32_t capacity) override
    {
        host.note ("component.21");
        // Here the procedure pointers come from the property map itself, from the native process
        // and instance-init pointer properties, each null when absent; a null map is refused.
        auto props = recordOf (properties);
        if (props == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        ProcessProcRecord r;
        const auto it = props->pointers.find (AAX_eProperty_NativeProcessProc);
        r.process = it != props->pointers.end() ? reinterpret_cast<AAX_ProcessProc> (const_cast<void*> (it->second)) : nullptr;
        const auto init = props->pointers.find (AAX_eProperty_NativeInstanceInitProc);
        r.init = init != props->pointers.end() ? reinterpret_cast<AAX_InitProc> (const_cast<void*> (init->second)) : nullptr;
        r.properties = props;
        r.id = nextProcID++;
        record->processProcs.push_back (r);
        // Writes the new id followed by a 0, and only when at least two slots are offered; a
        // smaller capacity receives nothing.
        if (outIDs != nullptr && capacity >= 2)
        {
            outIDs[0] = r.id;
            outIDs[1] = 0;
        }
        return AAX_SUCCESS;
    }

protected:
    AAX_Result field (const char* kind, AAX_CFieldIndex f)
    {
        // Fields keep the order in which they were added; a repeated kind adds a second entry, and
        // fieldOf finds the first one.
        record->fields.emplace_back (kind, f);
        return AAX_SUCCESS;
    }

    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXComponentDescriptorV1 || iid == IID_IAAXComponentDescriptorV2 || iid == IID_IAAXComponentDescriptorV3 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFComponentDescriptor_V3*> (this);
        return nullptr;
    }
};

class EffectDescriptor final : public HostObject, public AAX_IACFEffectDescriptor_V2
{
public:
    using HostObject::HostObject;
    std::shared_ptr<EffectRecord> record = std::make_shared<EffectRecord>();

    AAXHOST_UNKNOWN()
    AAX_Result AddComponent (IACFUnknown* component) override
    {
        if (component == nullptr)
            return AAX_ERROR_NULL_COMPONENT;
        // Keeps the component's shared record rather than the descriptor object, so the descriptor
        // may be released afterwards; the pointer must come from this host's factory for the cast
        // to hold.
        record->components.push_back (static_cast<ComponentDescriptor*> (static_cast<AAX_IACFComponentDescriptor_V3*> (component))->record);
        return AAX_SUCCESS;
    }
    AAX_Result AddName (const char* name) override
    {
        record->names.emplace_back (name != nullptr ? name : "");
        return AAX_SUCCESS;
    }
    AAX_Result AddCategory (uint32_t category) override
    {
        record->categories.push_back (category);
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("effect", 7)
    AAX_Result AddProcPtr (void* proc, int32_t procID) override
    {
        // Procedure pointers are keyed by id and a repeated id overwrites; Instance looks up its
        // create procedures here.
        record->procs[procID] = proc;
        return AAX_SUCCESS;
    }
    AAX_Result SetProperties (IACFUnknown* map) override
    {
        // A null map leaves the effect with no properties record.
        record->properties = recordOf (map);
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("effect", 10)
    AAX_Result AddMeterDescription (AAX_CTypeID id, const char* name, IACFUnknown*) override
    {
        record->meters.emplace_back (id, name != nullptr ? name : "");
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("effect", 12)

protected:
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXEffectDescriptorV1 || iid == IID_IAAXEffectDescriptorV2 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFEffectDescriptor_V2*> (this);
        return nullptr;
    }
};

// Answers both the collection and the plug-in definition ids; its registrations write straight
// into host.description.
class Collection final : public HostObject, public AAX_IACFCollection, public AAX_IACFPluginDefinition
{
public:
    using HostObject::HostObject;
    // Drops the references AddEffect took on each descriptor.
    ~Collection() override
    {
        for (auto* d : descriptors)
            d->Release();
    }

    AAXHOST_UNKNOWN()
    AAXHOST_OP ("collection", 4)
    AAXHOST_OP ("collection", 5)
    AAXHOST_OP ("collection", 6)
    AAXHOST_OP ("collection", 7)
    AAX_Result AddEffect (const char* effectID, IACFUnknown* descriptor) override
    {
        if (descriptor == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        // Takes its own reference so the descriptor outlives the plug-in's release, then publishes
        // the record to host.description.effects under the given id, or an empty id for null.
        auto* d = static_cast<EffectDescriptor*> (static_cast<AAX_IACFEffectDescriptor_V2*> (descriptor));
        d->AddRef();
        descriptors.push_back (d);
        d->record->id = effectID != nullptr ? effectID : "";
        host.description.effects.push_back (d->record);
        return AAX_SUCCESS;
    }
    AAX_Result SetManufacturerName (const char* name) override
    {
        host.description.manufacturer = name != nullptr ? name : "";
        return AAX_SUCCESS;
    }
    AAX_Result AddPackageName (const char* name) override
    {
        host.description.packageNames.emplace_back (name != nullptr ? name : "");
        return AAX_SUCCESS;
    }
    AAX_Result SetPackageVersion (uint32_t version) override
    {
        host.description.packageVersion = version;
        return AAX_SUCCESS;
    }
    // Collection properties are accepted and discarded.
    AAX_Result SetProperties (IACFUnknown*) override { return AAX_SUCCESS; }

protected:
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXCollectionV1 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFCollection*> (this);
        if (iid == IID_IACFPluginDefinition)
            return static_cast<AAX_IACFPluginDefinition*> (this);
        return nullptr;
    }

private:
    std::vector<EffectDescriptor*> descriptors;
};

// Every page-table entry is a logged stub.
class PageTable final : public HostObject, public AAX_IACFPageTable
{
public:
    using HostObject::HostObject;
    AAXHOST_UNKNOWN()
    AAXHOST_OP ("pageTable", 4)
    AAXHOST_OP ("pageTable", 5)
    AAXHOST_OP ("pageTable", 6)
    AAXHOST_OP ("pageTable", 7)
    AAXHOST_OP ("pageTable", 8)
    AAXHOST_OP ("pageTable", 9)
    AAXHOST_OP ("pageTable", 10)
    AAXHOST_OP ("pageTable", 11)
    AAXHOST_OP ("pageTable", 12)

protected:
    void* find (const AAX_Guid& iid) override
    {
        return iid == IID_IAAXPageTableV1 || iid == IID_IACFUnknown ? static_cast<AAX_IACFPageTable*> (this) : nullptr;
    }
};

class FeatureInfo final : public HostObject, public AAX_IACFFeatureInfo
{
public:
    using HostObject::HostObject;
    AAXHOST_UNKNOWN()
    AAX_Result SupportLevel (int32_t* level) const override
    {
        // Reports host.featureSupportLevel, which the test sets.
        if (level != nullptr)
            *level = host.featureSupportLevel;
        return AAX_SUCCESS;
    }
    AAX_Result AcquireProperties (IACFUnknown** out) override
    {
        if (out == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        // Each call makes a new map with mono and stereo set to 1.
        auto* map = new PropertyMap (host);
        map->record->values[AAX_eStemFormat_Mono] = 1;
        map->record->values[AAX_eStemFormat_Stereo] = 1;
        *out = static_cast<AAX_IACFPropertyMap_V3*> (map);
        return AAX_SUCCESS;
    }

protected:
    void* find (const AAX_Guid& iid) override
    {
        return iid == IID_IAAXFeatureInfoV1 || iid == IID_IACFUnknown ? static_cast<AAX_IACFFeatureInfo*> (this) : nullptr;
    }
};

/** The factory, description host and host definition in one object: the
    host unknown the module is started and registered with. */
class HostUnknown final : public HostObject,
                          public IACFComponentFactory,
                          public AAX_IACFDescriptionHost,
                          public AAX_IACFHostDefinition
{
public:
    using HostObject::HostObject;
    // Goes through queryFactory, so the factory id can be answered with success and a null object
    // when the test asks for it.
    AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override { return queryFactory (iid, out); }
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }

    AAX_Result CreateComponent (const AAX_Guid& classID, IACFUnknown*, const AAX_Guid& iid, void** out) override
    {
        if (out == nullptr)
            return ACF_E_POINTER;
        *out = nullptr;
        // query adds the caller's reference and release then drops the creating one, so an object
        // whose query fails is deleted at once; an unknown class id is refused before anything is
        // made.
        HostObject* made = nullptr;
        if (classID == AAXCompID_HostServices)
            made = new HostServices (host);
        else if (classID == AAXCompID_Collection)
            made = new Collection (host);
        else if (classID == AAXCompID_EffectDescriptor)
            made = new EffectDescriptor (host);
        else if (classID == AAXCompID_ComponentDescriptor)
            made = new ComponentDescriptor (host);
        else if (classID == AAXCompID_PropertyMap)
            made = new PropertyMap (host);
        else if (classID == AAXCompID_PageTable)
            made = new PageTable (host);
        else
            return ACF_E_NOINTERFACE;

        const auto result = made->query (iid, out);
        made->release();
        return result;
    }

    AAX_Result AcquireFeatureProperties (const AAX_Guid& feature, IACFUnknown** out) override
    {
        if (out == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;
        *out = nullptr;
        // Only the stem-format feature is answered; any other feature gives unimplemented with a
        // null result.
        if (feature != AAXATTR_ClientFeature_StemFormats)
            return AAX_ERROR_UNIMPLEMENTED;
        *out = static_cast<AAX_IACFFeatureInfo*> (new FeatureInfo (host));
        return AAX_SUCCESS;
    }

protected:
    void* find (const AAX_Guid& iid) override
    {
        // With factoryAnswersNull set, find refuses the factory id, while queryFactory still
        // reports success for it.
        if (iid == IID_IACFComponentFactory)
            return host.factoryAnswersNull ? nullptr : static_cast<IACFComponentFactory*> (this);
        if (iid == IID_IAAXDescriptionHostV1)
            return static_cast<AAX_IACFDescriptionHost*> (this);
        if (iid == IID_IAAXHostDefinition)
            return static_cast<AAX_IACFHostDefinition*> (this);
        // The base unknown is the factory interface, the same pointer Host::unknown returns.
        if (iid == IID_IACFUnknown)
            return static_cast<IACFComponentFactory*> (this);
        return nullptr;
    }

public:
    /** A factory that claims success without an object. */
    AAX_Result queryFactory (const AAX_Guid& iid, void** out)
    {
        // With the flag set and the id enabled, reports ACF_OK with a null object; otherwise this
        // is the normal query, which still refuses disabled ids.
        if (iid == IID_IACFComponentFactory && host.factoryAnswersNull && host.isEnabled (iid) && out != nullptr)
        {
            *out = nullptr;
            return ACF_OK;
        }
        return query (iid, out);
    }
};
// ---- Run-time objects ----------------------------------------------------------

class ViewContainer final : public HostObject, public AAX_IACFViewContainer_V2
{
public:
    // Keeps the native parent pointer and the view type only to report them back; the parent is
    // not owned.
    ViewContainer (Host& h, void* p, int32_t t) : HostObject (h), parent (p), type (t) {}
    AAXHOST_UNKNOWN()
    AAX_Result GetType (int32_t* t) override
    {
        if (t != nullptr)
            *t = type;
        return AAX_SUCCESS;
    }
    AAX_Result GetNativePointer (void** p) override
    {
        if (p != nullptr)
            *p = parent;
        return AAX_SUCCESS;
    }
    AAX_Result GetModifiers (uint32_t* m) override
    {
        if (m != nullptr)
            *m = 0xFF;
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("view", 7)
    AAXHOST_OP ("view", 8)
    AAXHOST_OP ("view", 9)
    AAXHOST_OP ("view", 10)
    AAXHOST_OP ("view", 11)
    AAXHOST_OP ("view", 12)
    AAXHOST_OP ("view", 13)

protected:
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXViewContainerV1 || iid == IID_IAAXViewContainerV2 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFViewContainer_V2*> (this);
        return nullptr;
    }

private:
    void* parent;
    int32_t type;
};

/** The transport the host reports: playing at 120 bpm in 3/4. */
class Transport final : public HostObject, public AAX_IACFTransport_V2
{
public:
    using HostObject::HostObject;
    // Every transport getter writes only to non-null outputs and always succeeds, so a plug-in can
    // ask for any subset of the values.
    AAXHOST_UNKNOWN()

    AAX_Result GetTempo (double* bpm) const override { return set (bpm, 120.0); }
    AAX_Result GetMeter (int32_t* n, int32_t* d) const override
    {
        set (n, 3);
        return set (d, 4);
    }
    AAX_Result IsPlaying (bool* p) const override { return set (p, true); }
    AAX_Result GetTickPosition (int64_t* t) const override { return set (t, int64_t (960000)); }
    AAX_Result GetLoop (bool* l, int64_t* s, int64_t* e) const override
    {
        set (l, false);
        set (s, int64_t (0));
        return set (e, int64_t (0));
    }
    AAX_Result GetRealtimeSamplePosition (int64_t* s) const override { return set (s, int64_t (48000)); }
    AAX_Result GetPlayingTickPosition (int64_t* t) const override { return set (t, int64_t (1920000)); }
    AAXHOST_CONST_OP ("transport", 11)
    AAXHOST_CONST_OP ("transport", 12)
    AAXHOST_CONST_OP ("transport", 13)
    AAX_Result GetTimelineSamplePosition (int64_t* s) const override { return set (s, int64_t (96000)); }
    AAX_Result GetTimeCode (int32_t* f, int64_t* o) const override
    {
        set (f, 2);
        return set (o, int64_t (0));
    }
    AAXHOST_CONST_OP ("transport", 16)
    AAXHOST_CONST_OP ("transport", 17)


private:
    // Converts the constant to the output's type and skips a null output.
    template <typename T, typename V>
    static AAX_Result set (T* out, V value)
    {
        if (out != nullptr)
            *out = static_cast<T> (value);
        return AAX_SUCCESS;
    }

protected:
    void* find (const AAX_Guid& iid) override
    {
        if (iid == IID_IAAXTransportV1 || iid == IID_IAAXTransportV2 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFTransport_V2*> (this);
        return nullptr;
    }
};

/** What the host hands an instance at initialise: controller, page-table
    source, automation, transport and (for the GUI) the data-model object. */
class ControllerContext final : public HostObject,
                                public AAX_IACFController_V3,
                                public AAX_IACFPageTableController_V2,
                                public AAX_IACFAutomationDelegate
{
public:
    // Keeps the host unknown to forward factory queries to; it takes no reference on it.
    ControllerContext (Host& h, IACFUnknown* factoryHost) : HostObject (h), factory (factoryHost) {}
    AAX_Result QueryInterface (const AAX_Guid& iid, void** out) override { return QueryInterfaceExtra (iid, out); }
    uint32_t AddRef() override { return addRef(); }
    uint32_t Release() override { return release(); }

    /** The data-model object, answered to the GUI's query (not counted here). */
    AAX_IACFEffectParameters* effect = nullptr;

    // Controller
    AAXHOST_CONST_OP ("controller", 4)
    AAX_Result GetSampleRate (float* rate) const override
    {
        if (rate != nullptr)
            *rate = host.sampleRate;
        return AAX_SUCCESS;
    }
    AAX_Result GetInputStemFormat (int32_t* f) const override
    {
        if (f != nullptr)
            *f = host.inputStemFormat;
        return AAX_SUCCESS;
    }
    AAX_Result GetOutputStemFormat (int32_t* f) const override
    {
        if (f != nullptr)
            *f = host.outputStemFormat;
        return AAX_SUCCESS;
    }
    AAXHOST_CONST_OP ("controller", 8)
    AAXHOST_CONST_OP ("controller", 9)
    AAXHOST_CONST_OP ("controller", 10)
    AAX_Result SetSignalLatency (int32_t samples) override
    {
        // Stores the latest latency report; each later call overwrites it.
        host.latency = samples;
        return AAX_SUCCESS;
    }
    AAXHOST_CONST_OP ("controller", 12)
    AAX_Result PostPacket (AAX_CFieldIndex port, const void* data, uint32_t size) override
    {
        // Copies the bytes at once, so the packet stays valid after the call; a null buffer
        // records an empty packet for the port.
        const auto* bytes = static_cast<const uint8_t*> (data);
        host.packets.push_back ({ port, std::vector<uint8_t> (bytes, bytes + (bytes != nullptr ? size : 0)) });
        return AAX_SUCCESS;
    }
    AAXHOST_CONST_OP ("controller", 14)
    AAXHOST_CONST_OP ("controller", 15)
    AAXHOST_CONST_OP ("controller", 16)
    AAXHOST_CONST_OP ("controller", 17)
    AAXHOST_CONST_OP ("controller", 18)
    AAXHOST_CONST_OP ("controller", 19)
    AAXHOST_CONST_OP ("controller", 20)
    AAX_Result HostOp21 (void*, void*, int64_t c, int64_t d) const override
    {
        // Logs the two integer arguments in the note, for example controller.21:3,7 for 3 and 7.
        host.note ("controller.21:" + std::to_string (c) + "," + std::to_string (d));
        return recordedResult (21);
    }
    AAXHOST_CONST_OP ("controller", 22)
    AAX_Result HostOp23 (int64_t* out) const override
    {
        host.note ("controller.23");
        // Also writes 23 to the output.
        if (out != nullptr)
            *out = 23;
        return recordedResult (23);
    }
    AAXHOST_CONST_OP ("controller", 24)
    AAXHOST_CONST_OP ("controller", 25)
    AAX_Result GetLayoutHint (int32_t* value) const override
    {
        host.note ("controller.26");
        if (value != nullptr)
            *value = 0;
        return AAX_SUCCESS;
    }

    // Page-table source
    AAX_Result CopyTableForEffect (int32_t, int32_t, int32_t, int32_t, IACFUnknown* table) const override { return copied ("pageTables.4", table); }
    // The table copies do no copying: each logs its call name and succeeds only when a table
    // object was passed.
    AAX_Result CopyTableOfLayout (int32_t, int32_t, int32_t, IACFUnknown* table) const override { return copied ("pageTables.5", table); }
    AAX_Result CopyTableForEffectFromFile (int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, IACFUnknown* table) const override { return copied ("pageTables.6", table); }
    AAX_Result CopyTableOfLayoutFromFile (int32_t, int32_t, int32_t, int32_t, IACFUnknown* table) const override { return copied ("pageTables.7", table); }

    // Automation
    AAX_Result RegisterParameter (AAX_CParamID id) override
    {
        // Registered ids form a set, so registering twice has no further effect; a null id is kept
        // as an empty string.
        host.registeredParameters.insert (id != nullptr ? id : "");
        return AAX_SUCCESS;
    }
    AAX_Result UnregisterParameter (AAX_CParamID id) override
    {
        host.registeredParameters.erase (id != nullptr ? id : "");
        return AAX_SUCCESS;
    }
    AAX_Result PostSetValueRequest (AAX_CParamID id, double v) override
    {
        host.automation.push_back ("set " + std::string (id != nullptr ? id : "") + " " + std::to_string (v));
        // Set requests are logged and also queued in host.pending, which echoAutomation replays
        // into the effect.
        host.pending.push_back ({ id != nullptr ? id : "", v });
        return AAX_SUCCESS;
    }
    AAX_Result PostCurrentValue (AAX_CParamID id, double v) override
    {
        // Current values are only logged and never queued.
        host.automation.push_back ("current " + std::string (id != nullptr ? id : "") + " " + std::to_string (v));
        return AAX_SUCCESS;
    }
    AAX_Result PostTouchRequest (AAX_CParamID id) override
    {
        host.automation.push_back ("touch " + std::string (id != nullptr ? id : ""));
        return AAX_SUCCESS;
    }
    AAX_Result PostReleaseRequest (AAX_CParamID id) override
    {
        host.automation.push_back ("release " + std::string (id != nullptr ? id : ""));
        return AAX_SUCCESS;
    }
    AAXHOST_OP ("automation", 10)

protected:
    AAX_Result copied (const char* call, IACFUnknown* table) const
    {
        host.note (call);
        return table != nullptr ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
    }

    void* find (const AAX_Guid& iid) override
    {
        // The controller V3 interface also answers the base unknown id.
        if (iid == IID_IAAXControllerV1 || iid == IID_IAAXControllerV2 || iid == IID_IAAXControllerV3 || iid == IID_IACFUnknown)
            return static_cast<AAX_IACFController_V3*> (this);
        if (iid == IID_IAAXPageTableControllerV1 || iid == IID_IAAXPageTableControllerV2)
            return static_cast<AAX_IACFPageTableController_V2*> (this);
        if (iid == IID_IAAXAutomationDelegateV1)
            return static_cast<AAX_IACFAutomationDelegate*> (this);
        return nullptr;
    }

public:
    // Forwards factory and data-model queries to those objects, so the reference lands on them,
    // and makes a new Transport for each transport query; other ids, and any disabled one, go
    // through the normal query.
    AAX_Result QueryInterfaceExtra (const AAX_Guid& iid, void** out)
    {
        // The factory and the data-model object are other objects: hand out their own references.
        if (out != nullptr && host.isEnabled (iid))
        {
            if (iid == IID_IACFComponentFactory && factory != nullptr)
                return factory->QueryInterface (iid, out);
            if (iid == IID_IAAXEffectParametersV1 && effect != nullptr)
                return effect->QueryInterface (iid, out);
            if (iid == IID_IAAXTransportV1 || iid == IID_IAAXTransportV2)
            {
                auto* transport = new Transport (host);
                const auto result = transport->query (iid, out);
                transport->release();
                return result;
            }
        }
        return query (iid, out);
    }

private:
    // Borrowed from the host; no reference is held.
    IACFUnknown* factory;
};

/** A host unknown that offers only the page-table source, without a factory. */
class PageTableSourceOnly final : public HostObject, public AAX_IACFPageTableController
{
public:
    using HostObject::HostObject;
    AAXHOST_UNKNOWN()
    AAX_Result CopyTableForEffect (int32_t, int32_t, int32_t, int32_t, IACFUnknown*) const override { return AAX_SUCCESS; }
    AAX_Result CopyTableOfLayout (int32_t, int32_t, int32_t, IACFUnknown*) const override { return AAX_SUCCESS; }

protected:
    void* find (const AAX_Guid& iid) override
    {
        // Only the V1 page-table source and the base unknown ids are answered.
        return iid == IID_IAAXPageTableControllerV1 || iid == IID_IACFUnknown ? static_cast<AAX_IACFPageTableController*> (this) : nullptr;
    }
};

// ---- Host ------------------------------------------------------------------------

Host::Host() : hostUnknown (new HostUnknown (*this)) {}

// Drops the plug-in's definition first, then the host's own reference on the host unknown.
Host::~Host()
{
    definition.reset();
    hostUnknown->release();
}

// Casting through HostUnknown to the factory base gives the same pointer that answers the base
// unknown id.
IACFUnknown* Host::unknown() const noexcept { return static_cast<IACFComponentFactory*> (static_cast<HostUnknown*> (hostUnknown)); }

bool Host::isEnabled (const AAX_Guid& iid) const
{
    // An id is enabled unless a test has put it in disabled.
    return std::find (disabled.begin(), disabled.end(), iid) == disabled.end();
}

// Whether any logged note equals call exactly.
bool Host::called (const std::string& call) const { return std::find (calls.begin(), calls.end(), call) != calls.end(); }

// An unloaded module fails with null-object, and a failed startup is returned as it is, without
// registering. Otherwise the plug-in's answer replaces any earlier definition, and the
// registration result is returned even when it failed.
AAX_Result Host::startAndRegister (Module& module)
{
    if (! module.loaded())
        return AAX_ERROR_NULL_OBJECT;
    if (const auto started = module.startup (unknown()); started != AAX_SUCCESS)
        return started;
    IACFUnknown* answer = nullptr;
    const auto result = module.registerPlugin (unknown(), &answer);
    definition.reset();
    definition.object = answer;
    return result;
}

void Host::shutDown (Module& module)
{
    // The definition is dropped before shutdown; shutdown is skipped for a module that never
    // loaded.
    definition.reset();
    if (module.loaded())
        module.shutdown (unknown());
}

IACFUnknown* makeControllerContext (Host& host)
{
    // The context forwards factory queries to this host's unknown and starts with no data-model
    // object.
    return static_cast<AAX_IACFController_V3*> (new ControllerContext (host, host.unknown()));
}

IACFUnknown* makeViewContainer (Host& host, void* nativeParent, int32_t type)
{
    return static_cast<AAX_IACFViewContainer_V2*> (new ViewContainer (host, nativeParent, type));
}

IACFUnknown* makePageTableSourceOnly (Host& host)
{
    return static_cast<AAX_IACFPageTableController*> (new PageTableSourceOnly (host));
}

// ---- Module ------------------------------------------------------------------------

namespace
{
#ifdef _WIN32
    void* lookUp (void* module, const char* name)
    {
        return reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (module), name));
    }

    void unload (void* module) { FreeLibrary (reinterpret_cast<HMODULE> (module)); }
#else
    void* lookUp (void* module, const char* name) { return dlsym (module, name); }
    void unload (void* module) { dlclose (module); }
#endif
}

// A failed load keeps the system's message in loadError and returns before any entry point is
// looked up.
Module::Module (const std::string& path)
{
#ifdef _WIN32
    handle = reinterpret_cast<void*> (LoadLibraryA (path.c_str()));
    if (handle == nullptr)
    {
        loadError = "LoadLibrary failed with error " + std::to_string (GetLastError());
        return;
    }
#else
    // RTLD_NOW resolves every symbol at load time, so unresolved imports fail here; RTLD_LOCAL
    // keeps the module's symbols out of later lookups.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* e = dlerror();
        loadError = e != nullptr ? e : "dlopen failed";
        return;
    }
#endif

    // Looks up each entry point by name and casts it to the member's pointer type; a missing one
    // sets loadError, and a later miss overwrites an earlier message.
    const auto get = [this] (auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype (fn)>> (lookUp (handle, name));
        if (fn == nullptr)
            loadError = std::string ("missing entry point ") + name;
    };
    get (registerPlugin, "ACFRegisterPlugin");
    get (registerComponent, "ACFRegisterComponent");
    get (getClassFactory, "ACFGetClassFactory");
    get (canUnloadNow, "ACFCanUnloadNow");
    get (startup, "ACFStartup");
    get (shutdown, "ACFShutdown");
    get (getSDKVersion, "ACFGetSDKVersion");

    // Any missing entry point unloads the library and leaves handle null, so the destructor has
    // nothing left to unload.
    if (! loadError.empty())
    {
        unload (handle);
        handle = nullptr;
    }
}

Module::~Module()
{
    if (handle != nullptr)
        unload (handle);
}

// ---- Instance ----------------------------------------------------------------------

Instance::Instance (Host& h, const EffectRecord& record) : host (h)
{
    // The effect record must hold a create procedure for the data-model object; without it the
    // instance stays empty with a null-object result.
    const auto it = record.procs.find (AAX_eProcPtrID_Create_EffectParameters);
    if (it == record.procs.end() || it->second == nullptr)
    {
        initializeResult = AAX_ERROR_NULL_OBJECT;
        return;
    }

    // The instance keeps the effect-parameters interface queried from what the create procedure
    // returns; a null object or a failed query leaves it without an effect.
    auto* created = reinterpret_cast<AAX_CreateObjectProc> (it->second)();
    void* answer = nullptr;
    if (created == nullptr || created->QueryInterface (IID_IAAXEffectParametersV1, &answer) != ACF_OK)
    {
        initializeResult = AAX_ERROR_NULL_OBJECT;
        return;
    }
    effect = static_cast<AAX_IACFEffectParameters*> (answer);

    // The context learns the effect so that the GUI's query for the data-model interface reaches
    // it.
    auto* ctx = new ControllerContext (host, host.unknown());
    ctx->effect = effect;
    context = static_cast<AAX_IACFController_V3*> (ctx);
    // The result is stored in initializeResult; the constructor does not fail on it.
    initializeResult = effect->Initialize (context);
}

Instance::~Instance()
{
    // The GUI closes first, then the effect is uninitialised and released, and the context is
    // released last.
    closeGUI();
    if (effect != nullptr)
    {
        effect->Uninitialize();
        effect->Release();
    }
    if (context != nullptr)
        context->Release();
}

void Instance::echoAutomation()
{
    // Takes the queued requests out first, so requests posted while they replay wait for the next
    // call.
    auto pending = std::move (host.pending);
    host.pending.clear();
    for (const auto& p : pending)
        effect->UpdateParameterNormalizedValue (p.id.c_str(), p.value, 0);
}

AAX_Result Instance::openGUI (void* nativeParent)
{
    // Opening while a GUI is already open succeeds without doing anything.
    if (guiObject != nullptr)
        return AAX_SUCCESS;

    const auto& effects = host.description.effects;
    if (effects.empty())
        return AAX_ERROR_NULL_OBJECT;
    // The GUI create procedure is taken from the first described effect.
    const auto it = effects.front()->procs.find (AAX_eProcPtrID_Create_EffectGUI);
    if (it == effects.front()->procs.end() || it->second == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    auto* created = reinterpret_cast<AAX_CreateObjectProc> (it->second)();
    void* answer = nullptr;
    if (created == nullptr || created->QueryInterface (IID_IAAXEffectGUIV1, &answer) != ACF_OK)
        return AAX_ERROR_NULL_OBJECT;
    guiObject = static_cast<AAX_IACFEffectGUI*> (answer);

    // A failed Initialize returns before a view is made; the GUI object is kept, so closeGUI still
    // uninitialises it.
    if (const auto result = guiObject->Initialize (context); result != AAX_SUCCESS)
        return result;
    // The view type is left to the default of makeViewContainer.
    view = makeViewContainer (host, nativeParent);
    return guiObject->SetViewContainer (view);
}

void Instance::closeGUI()
{
    if (guiObject == nullptr)
        return;
    // Detaches the view before the GUI is uninitialised and released, then releases the view
    // container the host made.
    guiObject->SetViewContainer (nullptr);
    guiObject->Uninitialize();
    guiObject->Release();
    guiObject = nullptr;
    if (view != nullptr)
        view->Release();
    view = nullptr;
}

// Fails with null-object when no effect object was created or no effect was described.
AAX_Result Instance::process (const std::vector<float*>& inputs, const std::vector<float*>& outputs, int32_t samples)
{
    if (effect == nullptr || host.description.effects.empty())
        return AAX_ERROR_NULL_OBJECT;

    const ComponentRecord* component = nullptr;
    // Chooses a component with a process procedure whose properties match both the host's input
    // and output stem formats; when several match, the last one wins.
    for (const auto& c : host.description.effects.front()->components)
        for (const auto& proc : c->processProcs)
            if (proc.properties != nullptr && proc.process != nullptr
                && proc.properties->values[AAX_eProperty_InputStemFormat] == host.inputStemFormat
                && proc.properties->values[AAX_eProperty_OutputStemFormat] == host.outputStemFormat)
                component = c.get();
    if (component == nullptr)
        return AAX_ERROR_NULL_COMPONENT;

    // Field memory is rebuilt only when the chosen component changes: private data is zeroed and
    // passed to ResetFieldData, and each data-in port gets at least 8 zero bytes.
    if (component != preparedComponent)
    {
        fieldData.clear();
        for (const auto& [field, size] : component->privateData)
        {
            fieldData[field].assign (static_cast<size_t> (size), 0);
            effect->ResetFieldData (field, fieldData[field].data(), static_cast<uint32_t> (size));
        }
        for (const auto& [port, size] : component->dataInPorts)
            fieldData[port].assign (std::max<size_t> (size, 8), 0);
        preparedComponent = component;
    }

    // Coefficients first: the latest packet of each port becomes its field.
    host.packets.clear();
    // GenerateCoefficients posts into the packet list just emptied; packets for ports the
    // component did not declare are ignored, and each copy is cut to the size of its field.
    effect->GenerateCoefficients();
    for (const auto& packet : host.packets)
        if (component->dataInPorts.count (packet.port) != 0)
        {
            auto& data = fieldData[packet.port];
            std::copy_n (packet.bytes.begin(), std::min (packet.bytes.size(), data.size()), data.begin());
        }

    // The table is sized by the highest registered field index, so fields 0 to 5 give six slots;
    // fields without memory stay null.
    AAX_CFieldIndex last = 0;
    for (const auto& [kind, field] : component->fields)
        last = std::max (last, field);
    std::vector<void*> fields (static_cast<size_t> (last + 1), nullptr);
    for (auto& [field, data] : fieldData)
        if (field >= 0 && field <= last)
            fields[static_cast<size_t> (field)] = data.data();
    // Audio in and out receive the caller's channel pointer arrays and bufferLength points at
    // samples, overriding any memory at those indices.
    fields[static_cast<size_t> (component->fieldOf ("audioIn"))] = const_cast<float**> (inputs.data());
    fields[static_cast<size_t> (component->fieldOf ("audioOut"))] = const_cast<float**> (outputs.data());
    fields[static_cast<size_t> (component->fieldOf ("bufferLength"))] = &samples;

    // One instance whose context is the field table; the process procedure receives the range from
    // instances to instances + 1, and the first procedure of the chosen component is the one
    // called.
    void* instances[1] = { fields.data() };
    component->processProcs.front().process (instances, instances + 1);
    return AAX_SUCCESS;
}
} // namespace aaxhost

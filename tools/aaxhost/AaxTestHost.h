#pragma once

// A small AAX host for tests and tools: it loads a module by path, calls its
// entry points and answers every host interface the library layer uses,
// recording what it is told (traces, descriptions, automation requests,
// posted packets). Interfaces can be switched off one by one to reach the
// layer's error paths, and every host object counts itself, so a test can
// check that nothing the plug-in was given is leaked.

#include "aax/AAX_Exports.h"
#include "aax/AAX_IEffectParameters.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace aaxhost
{
/** Number of host objects alive in the process. */
int32_t liveHostObjects() noexcept;

/** Result a host operation that only records its call returns: 1000 + its slot. */
constexpr AAX_Result recordedResult (int slot) noexcept { return 1000 + slot; }

struct PropertyRecord
{
    std::map<AAX_EProperty, AAX_CPropertyValue> values;
    std::map<AAX_EProperty, const void*> pointers;
};

struct ProcessProcRecord
{
    AAX_ProcessProc process = nullptr;
    AAX_InitProc init = nullptr;
    std::string tiDll, tiProcess;
    std::shared_ptr<PropertyRecord> properties;
    int32_t id = 0;
};

struct ComponentRecord
{
    std::vector<std::pair<std::string, AAX_CFieldIndex>> fields; // ("audioIn", 0), ...
    std::map<AAX_CFieldIndex, uint32_t> dataInPorts;              // port → packet size
    std::map<AAX_CFieldIndex, int32_t> privateData;               // field → size
    std::vector<AAX_CTypeID> meters;
    std::vector<ProcessProcRecord> processProcs;
    AAX_CFieldIndex fieldOf (const std::string& kind) const;
};

struct EffectRecord
{
    std::string id;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::map<int32_t, void*> procs;
    std::vector<std::shared_ptr<ComponentRecord>> components;
    std::vector<std::pair<AAX_CTypeID, std::string>> meters;
    std::shared_ptr<PropertyRecord> properties;
};

struct Description
{
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<std::shared_ptr<EffectRecord>> effects;
};

struct Packet
{
    AAX_CFieldIndex port;
    std::vector<uint8_t> bytes;
};

class Host;

/** A set-value request the host has not yet echoed. */
struct PendingValue
{
    std::string id;
    double value;
};

/** Base of every host object: a reference count, a live count and an
    answer to interface queries that respects the host's switches. */
class HostObject
{
public:
    explicit HostObject (Host& h);
    virtual ~HostObject();
    HostObject (const HostObject&) = delete;
    HostObject& operator= (const HostObject&) = delete;

    uint32_t addRef() noexcept { return ++refs; }
    uint32_t release() noexcept;
    uint32_t references() const noexcept { return refs; }
    AAX_Result query (const AAX_Guid& iid, void** out);

protected:
    /** The interface for the id, or null. */
    virtual void* find (const AAX_Guid& iid) = 0;
    Host& host;

private:
    uint32_t refs = 1;
};

/** Counted reference held by the host side. */
template <class T>
struct HostRef
{
    T* object = nullptr;
    HostRef() = default;
    explicit HostRef (T* counted) : object (counted) {}
    ~HostRef() { reset(); }
    HostRef (const HostRef&) = delete;
    HostRef& operator= (const HostRef&) = delete;
    HostRef (HostRef&& o) noexcept : object (o.object) { o.object = nullptr; }
    void reset() { if (object) { auto* o = object; object = nullptr; o->Release(); } }
    T* operator->() const { return object; }
    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }
};

/** The loaded module and its seven entry points. */
class Module
{
public:
    explicit Module (const std::string& path);
    ~Module();
    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    bool loaded() const noexcept { return handle != nullptr; }
    const std::string& error() const noexcept { return loadError; }

    ACFRegisterPluginProc registerPlugin = nullptr;
    ACFRegisterComponentProc registerComponent = nullptr;
    ACFGetClassFactoryProc getClassFactory = nullptr;
    ACFCanUnloadNowProc canUnloadNow = nullptr;
    ACFStartupProc startup = nullptr;
    ACFShutdownProc shutdown = nullptr;
    ACFGetSDKVersionProc getSDKVersion = nullptr;

private:
    void* handle = nullptr;
    std::string loadError;
};

/** One plug-in instance as the host runs it: the data-model object with its
    controller context, and optionally the GUI object. */
class Instance;

class Host
{
public:
    Host();
    ~Host();
    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;

    /** Switches an interface (or a class the factory makes, by its first interface) off or on. */
    void disable (const AAX_Guid& iid) { disabled.push_back (iid); }
    void enableAll() { disabled.clear(); }
    bool isEnabled (const AAX_Guid& iid) const;

    /** The host unknown passed at start-up and registration (the host keeps its reference). */
    IACFUnknown* unknown() const noexcept;
    /** References held on the host unknown: 1 when the plug-in holds none. */
    uint32_t unknownReferences() const noexcept { return hostUnknown->references(); }

    /** Starts the module, registers it and keeps the plug-in definition. */
    AAX_Result startAndRegister (Module& module);
    /** Releases the plug-in definition and shuts the module down. */
    void shutDown (Module& module);
    void releaseDefinition() { definition.reset(); }

    // Settings the host reports.
    bool factoryAnswersNull = false;
    int32_t featureSupportLevel = 1;
    float sampleRate = 48000.0f;
    int32_t inputStemFormat = AAX_eStemFormat_Stereo;
    int32_t outputStemFormat = AAX_eStemFormat_Stereo;

    // What the host was told.
    std::vector<std::pair<int32_t, std::string>> traces;
    std::vector<std::string> calls;
    Description description;
    std::vector<std::string> automation;
    std::vector<Packet> packets;
    int32_t latency = 0;
    std::set<std::string> registeredParameters;
    std::vector<PendingValue> pending;
    HostRef<IACFUnknown> definition;

    void note (const std::string& call) { calls.push_back (call); }
    bool called (const std::string& call) const;

private:
    std::vector<AAX_Guid> disabled;
    HostObject* hostUnknown = nullptr;
};

/** The objects the host makes for a plug-in: exposed for tests that drive
    the layer's wrappers directly. Each returns one counted reference. */
IACFUnknown* makeControllerContext (Host& host);
IACFUnknown* makeViewContainer (Host& host, void* nativeParent, int32_t type = AAX_eViewContainer_Type_NativeWindow);
IACFUnknown* makePageTableSourceOnly (Host& host);

class Instance
{
public:
    /** Creates the effect's data-model object through its creation callback and initialises it. */
    Instance (Host& host, const EffectRecord& effect);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    AAX_IACFEffectParameters* parameters() const noexcept { return effect; }
    AAX_Result initializeResult = AAX_SUCCESS;

    /** The host's echo of pending set-value requests: update-normalised-value for each. */
    void echoAutomation();

    /** Creates, initialises and shows the GUI object in a view with this native parent. */
    AAX_Result openGUI (void* nativeParent);
    void closeGUI();
    AAX_IACFEffectGUI* gui() const noexcept { return guiObject; }

    /** Runs one block through the component whose stem formats match the
        host's, after asking for coefficients (the bypass packet). */
    AAX_Result process (const std::vector<float*>& inputs, const std::vector<float*>& outputs, int32_t samples);

private:
    friend class ControllerContext;
    Host& host;
    IACFUnknown* context = nullptr;
    AAX_IACFEffectParameters* effect = nullptr;
    AAX_IACFEffectGUI* guiObject = nullptr;
    IACFUnknown* view = nullptr;
    std::map<AAX_CFieldIndex, std::vector<uint8_t>> fieldData;
    const ComponentRecord* preparedComponent = nullptr;
};
} // namespace aaxhost

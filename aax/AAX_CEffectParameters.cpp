/*
 * Implements the plug-in's parameter side. AAX_CParameterManager owns the parameters in insertion
 * order, with an ID-keyed map for lookup, and AAX_CEffectParameters answers the host's queries by
 * ID or index through it. Initialize builds controller, automation delegate and transport wrappers
 * for the host, hands them to the manager and the packet dispatcher, and then runs EffectInit;
 * ReleaseHostState undoes this in reverse. Value updates mark the dispatcher dirty and count real
 * changes. One controls chunk saves, restores and compares the unfiltered parameter values through
 * the shared chunkParser, and GetChunkSize must run before GetChunk.
 */
#include "aax/AAX_CEffectParameters.h"
#include "aax/AAX_VPageTable.h"
#include <cmath>
#include <limits>
#include <cstring>

// ---- Parameter manager ---------------------------------------------------------

bool AAX_CParameterManager::AddParameter (std::unique_ptr<AAX_IParameter> parameter)
{
    // A null parameter, or one whose identifier is already taken, is refused, and the by-value
    // unique_ptr then destroys it when the call returns.
    if (parameter == nullptr || byID.count (parameter->Identifier()) != 0)
        return false;
    // The delegate is whatever the manager's Initialize last set. AAX_CEffectParameters sets it
    // before EffectInit, so parameters added there receive it.
    parameter->SetAutomationDelegate (automationDelegate);
    // byID holds non-owning pointers to objects owned by parameters, so both containers must
    // always change together.
    byID.emplace (parameter->Identifier(), parameter.get());
    parameters.push_back (std::move (parameter));
    return true;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID (AAX_CParamID id) const
{
    if (id == nullptr)
        return nullptr;
    const auto it = byID.find (id);
    return it != byID.end() ? it->second : nullptr;
}

// Linear string comparison over insertion order, unlike the map lookup in GetParameterByID; the
// index equals the insertion position.
int32_t AAX_CParameterManager::GetParameterIndex (AAX_CParamID id) const
{
    if (id == nullptr)
        return -1;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::strcmp (parameters[i]->Identifier(), id) == 0)
            return static_cast<int32_t> (i);
    return -1;
}

AAX_IParameter* AAX_CParameterManager::GetParameter (int32_t index) const
{
    // Out-of-range indices, negative ones included, give null instead of throwing.
    return index >= 0 && index < NumParameters() ? parameters[static_cast<size_t> (index)].get() : nullptr;
}

void AAX_CParameterManager::RemoveAllParameters()
{
    // The map is emptied before the parameters it points to are destroyed.
    byID.clear();
    parameters.clear();
}

// ---- Effect parameters ----------------------------------------------------------

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // The parameters unregister from the automation delegate as they go, so
    // they must go before it, also when the host never called Uninitialize.
    ReleaseHostState();
}

AAX_Result AAX_CEffectParameters::InternalQueryInterface (const AAX_Guid& iid, void** out)
{
    if (out == nullptr)
        return ACF_E_POINTER;
    if (iid == IID_IAAXEffectParametersV1 || iid == IID_IAAXEffectParametersV2 || iid == IID_IAAXEffectParametersV3
        || iid == IID_IAAXEffectParametersV4)
    {
        *out = static_cast<AAX_IEffectParameters*> (this);
        AddRef();
        return ACF_OK;
    }
    return CACFUnknown::InternalQueryInterface (iid, out);
}

// The parameters go first. Then the dispatcher and the manager lose their pointers, and only after
// that are the delegate, transport and controller destroyed. filteredIDs is left alone; Initialize
// clears it.
void AAX_CEffectParameters::ReleaseHostState()
{
    parameterManager.RemoveAllParameters();
    packetDispatcher.Initialize (nullptr, nullptr);
    parameterManager.Initialize (nullptr);
    automationDelegate.reset();
    transport.reset();
    controller.reset();
}

AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* hostController)
{
    // A second initialisation starts from scratch instead of leaking the first.
    ReleaseHostState();
    filteredIDs.clear();

    // All three wrappers wrap the same host object. They exist before EffectInit so that it can
    // register parameters and use the controller.
    controller = std::make_unique<AAX_VController> (hostController);
    automationDelegate = std::make_unique<AAX_VAutomationDelegate> (hostController);
    transport = std::make_unique<AAX_VTransport> (hostController);
    parameterManager.Initialize (automationDelegate.get());
    packetDispatcher.Initialize (controller.get(), this);

    // On failure, the wrappers and any parameters added so far stay until the next Initialize,
    // Uninitialize or destruction, and no bypass ID is filtered.
    if (const auto result = EffectInit(); result != AAX_SUCCESS)
        return result;

    AAX_CString bypassID;
    // The master bypass ID goes into filteredIDs so that chunk saving, loading and comparison skip
    // it.
    GetMasterBypassParameter (&bypassID);
    filteredIDs.insert (bypassID.StdString());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    ReleaseHostState();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size)
{
    // Other notification types are accepted and ignored.
    if (type != kPreviewNotification)
        return AAX_SUCCESS;
    if (data == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (size < sizeof (int32_t))
        return AAX_ERROR_INVALID_ARGUMENT;

    // Without a parameter named PreviewID the notification has no effect but still succeeds.
    if (auto* preview = parameterManager.GetParameterByID ("PreviewID"))
    {
        int32_t flag = 0;
        // memcpy reads the first four bytes regardless of the data's alignment; any nonzero value
        // turns preview on.
        std::memcpy (&flag, data, sizeof (flag));
        preview->SetValueWithBool (flag != 0);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = parameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter (AAX_IString* id) const
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    id->Set (parameterManager.GetParameterByID (kMasterBypassID) != nullptr ? kMasterBypassID : "");
    return AAX_SUCCESS;
}

// Declares a local named parameter and returns AAX_ERROR_INVALID_PARAMETER_ID from the enclosing
// function for an unknown ID, so it can appear only once per scope and before any use.
#define OXLO_PARAMETER(id)                                        \
    auto* parameter = parameterManager.GetParameterByID (id);     \
    if (parameter == nullptr)                                     \
        return AAX_ERROR_INVALID_PARAMETER_ID;

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const
{
    // The output is cleared first, so it reads false on every error path, including an unknown ID.
    if (automatable != nullptr)
        *automatable = false;
    OXLO_PARAMETER (id)
    if (automatable == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *automatable = parameter->Automatable();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const
{
    OXLO_PARAMETER (id)
    const auto count = parameter->GetNumberOfSteps();
    // Step counts are unsigned. Counts above INT32_MAX are reported as overflow, and this check
    // comes before the null check.
    if (count > static_cast<uint32_t> (INT32_MAX))
        return AAX_ERROR_SIGNED_INT_OVERFLOW;
    if (steps == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *steps = static_cast<int32_t> (count);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID id, AAX_IString* name) const
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    auto* parameter = parameterManager.GetParameterByID (id);
    // An unknown ID gives an empty name and success.
    name->Set (parameter != nullptr ? parameter->Name().Get() : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const
{
    // A null output here returns AAX_ERROR_INVALID_STRING_CONVERSION, not the null-argument error
    // used by the other getters.
    if (name == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    auto* parameter = parameterManager.GetParameterByID (id);
    if (parameter == nullptr)
    {
        name->Set ("");
        return AAX_SUCCESS;
    }

    // The shortened name is cut to 255 characters. An empty result returns success without setting
    // name, so its previous content stays.
    const std::string shortened = parameter->ShortenedName (length).StdString().substr (0, 255);
    if (shortened.empty())
        return AAX_SUCCESS;

    std::string best;
    bool found = false;
    size_t start = 0;
    // The text is split at newlines, and the longest alternative no longer than length wins, with
    // the first one kept on a tie. For Frequency\nFreq\nF and length 5, the lengths 9, 4 and 1
    // give Freq. A trailing newline adds a final empty alternative.
    while (start <= shortened.size())
    {
        const auto end = std::min (shortened.find ('\n', start), shortened.size());
        const auto alternative = shortened.substr (start, end - start);
        if (static_cast<int64_t> (alternative.size()) <= length && (! found || alternative.size() > best.size()))
        {
            best = alternative;
            found = true;
        }
        start = end + 1;
    }

    // When nothing fits, the whole text, newlines included, is cut to length characters; a length
    // of 0 or below gives an empty name.
    if (found)
        name->Set (best.c_str());
    else
        name->Set (length > 0 ? shortened.substr (0, static_cast<size_t> (length)).c_str() : "");
    return AAX_SUCCESS;
}

template <typename Out, typename Read>
AAX_Result AAX_CEffectParameters::readParameter (AAX_CParamID id, Out* out, Read&& read) const
{
    // In every getter built on this, the unknown-ID error takes precedence over the null-output
    // error.
    const auto* parameter = parameterManager.GetParameterByID (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (out == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *out = read (*parameter);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const
{
    return readParameter (id, value, [] (const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue (AAX_CParamID id, double value)
{
    OXLO_PARAMETER (id)
    parameter->SetNormalizedDefaultValue (value);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType (AAX_CParamID id, int32_t* type) const
{
    return readParameter (id, type, [] (const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (AAX_CParamID id, int32_t* orientation) const
{
    return readParameter (id, orientation, [] (const AAX_IParameter& p) { return p.GetOrientation(); });
}

AAX_Result AAX_CEffectParameters::GetParameter (AAX_CParamID id, AAX_IParameter** out)
{
    OXLO_PARAMETER (id)
    if (out != nullptr)
        *out = parameter;
    // A null out is allowed: the ID is still checked, and success is returned without writing.
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (AAX_CParamID id, int32_t* index) const
{
    const auto i = parameterManager.GetParameterIndex (id);
    // index receives -1 together with the error for an unknown or null ID.
    if (index != nullptr)
        *index = i;
    return i < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex (int32_t index, AAX_IString* id) const
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    auto* parameter = parameterManager.GetParameter (index);
    // An index outside the parameter list yields an empty ID and AAX_ERROR_INVALID_PARAMETER_ID.
    id->Set (parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo (AAX_CParamID, int32_t, int32_t* value) const
{
    // value is zeroed whenever it is given, and the call always reports AAX_ERROR_UNIMPLEMENTED.
    if (value != nullptr)
        *value = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const
{
    OXLO_PARAMETER (id)
    return parameter->GetNormalizedValueFromString (AAX_CString (text), value) ? AAX_SUCCESS : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const
{
    OXLO_PARAMETER (id)
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    AAX_CString result;
    // text is assigned even when conversion fails, so the host gets whatever the parameter
    // produced along with the error code.
    const bool ok = parameter->GetStringFromNormalizedValue (value, maxLength, result);
    *text = result;
    return ok ? AAX_SUCCESS : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const
{
    OXLO_PARAMETER (id)
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    AAX_CString result;
    // The result of GetValueString is not examined; any known ID with a non-null text reports
    // success.
    parameter->GetValueString (maxLength, &result);
    *text = result;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID id, double* value) const
{
    return readParameter (id, value, [] (const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID id, double value)
{
    OXLO_PARAMETER (id)
    parameter->SetNormalizedValue (value);
    return AAX_SUCCESS;
}

namespace
{
/** A stored double as a float; values beyond the float range become infinities
    instead of an undefined conversion. */
float toFloat (double d)
{
    // Example: 1e39 becomes +infinity. NaN fails both tests and converts to NaN.
    if (d > double (std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (d < -double (std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (d);
}

double clampedSum (double value, double delta)
{
    const double sum = value + delta;
    // Clamps the sum to [0, 1]: 0.9 + 0.3 gives 1.0 and 0.2 - 0.5 gives 0.0. A NaN sum fails both
    // tests and is returned unchanged.
    return sum > 1.0 ? 1.0 : (sum < 0.0 ? 0.0 : sum);
}
} // namespace

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0;
    // Any read error, such as an unknown ID, is returned and nothing is written.
    if (const auto read = GetParameterNormalizedValue (id, &value); read != AAX_SUCCESS)
        return read;
    return SetParameterNormalizedValue (id, clampedSum (value, delta));
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID id)
{
    OXLO_PARAMETER (id)
    parameter->Touch();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID id)
{
    OXLO_PARAMETER (id)
    parameter->Release();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch (AAX_CParamID, AAX_CBoolean) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID id, double value, int32_t)
{
    OXLO_PARAMETER (id)
    const double old = parameter->GetNormalizedValue();
    // The value is read before and after the update, so a value the parameter stores unchanged
    // does not count as a change.
    parameter->UpdateNormalizedValue (value);
    // The ID is marked dirty whether or not the value changed, and the dispatcher's result is what
    // this call returns.
    const auto result = packetDispatcher.SetDirty (id);
    const double now = parameter->GetNormalizedValue();
    // A NaN before or after always counts as a change.
    if (now != old || std::isnan (now) || std::isnan (old))
        ++numberOfChanges;
    return result;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (AAX_CParamID id, double delta)
{
    double value = 0;
    if (const auto read = GetParameterNormalizedValue (id, &value); read != AAX_SUCCESS)
        return read;
    // The third argument is 0 here; UpdateParameterNormalizedValue ignores it.
    return UpdateParameterNormalizedValue (id, clampedSum (value, delta), 0);
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients() { return packetDispatcher.Dispatch(); }

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* data, uint32_t size) const
{
    // A null buffer is ignored; otherwise size bytes are zeroed, whatever the field index.
    if (data != nullptr)
        std::memset (data, 0, size);
    return AAX_SUCCESS;
}

// Exactly one chunk, the controls chunk, is exposed, and GetChunkIDFromIndex accepts only index 0.
AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *id = index == 0 ? kControlsChunkID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

// filteredIDs holds the master bypass ID after a successful Initialize.
bool AAX_CEffectParameters::IsFiltered (AAX_CParamID id) const { return filteredIDs.count (id) != 0; }

void AAX_CEffectParameters::BuildChunkData() const
{
    // Clear also sets the parser's version to -1, which GetChunk later copies into fVersion.
    chunkParser.Clear();
    for (int32_t i = 0; i < parameterManager.NumParameters(); ++i)
    {
        const auto* parameter = parameterManager.GetParameter (i);
        if (IsFiltered (parameter->Identifier()))
            continue;

        float f = 0;
        int32_t n = 0;
        bool b = false;
        double d = 0;
        AAX_CString text;
        // Types are probed in a fixed order, and the first getter that succeeds decides: floats
        // are stored as doubles and bools as int32 0 or 1. SetChunkFromParser and
        // CompareActiveChunk probe in the same order, so they look for the entry type written
        // here. A parameter for which every getter fails is left out.
        if (parameter->GetValueAsFloat (&f))
            chunkParser.AddDouble (parameter->Identifier(), f);
        else if (parameter->GetValueAsInt32 (&n))
            chunkParser.AddInt32 (parameter->Identifier(), n);
        else if (parameter->GetValueAsBool (&b))
            chunkParser.AddInt32 (parameter->Identifier(), b ? 1 : 0);
        else if (parameter->GetValueAsDouble (&d))
            chunkParser.AddDouble (parameter->Identifier(), d);
        else if (parameter->GetValueAsString (&text))
            chunkParser.AddString (parameter->Identifier(), text);
    }
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID id, uint32_t* size) const
{
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    if (id != kControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    BuildChunkData();
    // chunkSize is cached for GetChunk, which refuses to write unless the rebuilt size matches.
    // The host must therefore call GetChunkSize first, and a size change in between, such as a
    // longer text value, makes GetChunk fail.
    chunkSize = chunkParser.GetChunkDataSize();
    if (chunkSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    *size = static_cast<uint32_t> (chunkSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const
{
    if (id != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    BuildChunkData();
    if (chunkParser.GetChunkDataSize() != chunkSize || chunkSize == 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    chunk->fVersion = chunkParser.GetChunkVersion();
    std::memset (chunk->fName, 0, sizeof (chunk->fName));
    // The field is zeroed and at most 31 characters are copied, so the name always ends in a NUL.
    std::strncpy (chunk->fName, kControlsChunkName, sizeof (chunk->fName) - 1);
    // GetChunkData checks fSize against the size again and replaces it with the bytes written.
    return chunkParser.GetChunkData (chunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (id != kControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // Only the id argument selects the chunk; the chunk's own fChunkID is not consulted. Loading
    // replaces the entries BuildChunkData left in the parser.
    chunkParser.LoadChunk (chunk);
    return SetChunkFromParser();
}

AAX_Result AAX_CEffectParameters::SetChunkFromParser()
{
    // Each unfiltered parameter looks for its ID with the type its probe implies. A missing entry
    // or a type mismatch leaves the parameter unchanged, and entries without a matching parameter
    // are ignored. Walking in the order BuildChunkData wrote lets FindName hit on its first
    // comparison.
    for (int32_t i = 0; i < parameterManager.NumParameters(); ++i)
    {
        auto* parameter = parameterManager.GetParameter (i);
        const auto* id = parameter->Identifier();
        if (IsFiltered (id))
            continue;

        float f = 0;
        int32_t n = 0;
        bool b = false;
        double d = 0;
        AAX_CString text;
        if (parameter->GetValueAsFloat (&f))
        {
            // The stored double is narrowed through toFloat, so out-of-range values become
            // infinities.
            if (chunkParser.FindDouble (id, &d))
                parameter->SetValueWithFloat (toFloat (d));
        }
        else if (parameter->GetValueAsInt32 (&n))
        {
            if (chunkParser.FindInt32 (id, &n))
                parameter->SetValueWithInt32 (n);
        }
        else if (parameter->GetValueAsBool (&b))
        {
            if (chunkParser.FindInt32 (id, &n))
                parameter->SetValueWithBool (n != 0);
        }
        else if (parameter->GetValueAsDouble (&d))
        {
            if (chunkParser.FindDouble (id, &d))
                parameter->SetValueWithDouble (d);
        }
        else if (parameter->GetValueAsString (&text))
        {
            if (chunkParser.FindString (id, &text))
                parameter->SetValueWithString (text);
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* equal) const
{
    if (equal == nullptr || chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // Chunks with other IDs are reported equal without being read.
    if (chunk->fChunkID != kControlsChunkID)
    {
        *equal = true;
        return AAX_SUCCESS;
    }

    *equal = false;
    // This overwrites whatever BuildChunkData left in the shared parser.
    chunkParser.LoadChunk (chunk);
    for (int32_t i = 0; i < parameterManager.NumParameters(); ++i)
    {
        const auto* parameter = parameterManager.GetParameter (i);
        const auto* id = parameter->Identifier();
        if (IsFiltered (id))
            continue;

        float f = 0;
        int32_t n = 0, stored = 0;
        bool b = false;
        double d = 0, storedD = 0;
        AAX_CString text, storedText;
        bool same = true;
        // Doubles are compared after narrowing both sides to float, so differences finer than
        // float precision can compare equal. A missing entry counts as a difference.
        if (parameter->GetValueAsFloat (&f))
            same = chunkParser.FindDouble (id, &storedD) && toFloat (storedD) == f;
        else if (parameter->GetValueAsInt32 (&n))
            same = chunkParser.FindInt32 (id, &stored) && stored == n;
        else if (parameter->GetValueAsBool (&b))
            same = chunkParser.FindInt32 (id, &stored) && (stored != 0) == b;
        else if (parameter->GetValueAsDouble (&d))
            same = chunkParser.FindDouble (id, &storedD) && toFloat (storedD) == toFloat (d);
        else if (parameter->GetValueAsString (&text))
            same = chunkParser.FindString (id, &storedText) && storedText.StdString() == text.StdString();
        // The first difference ends the walk with equal still false.
        if (! same)
            return AAX_SUCCESS;
    }
    *equal = true;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* changes) const
{
    if (changes == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // A negative counter leaves the output untouched, and success is still reported.
    if (numberOfChanges >= 0)
        *changes = numberOfChanges;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::HostOp43 (void*, void*, void*, int32_t* out) const
{
    // The three pointer arguments are ignored, and out is zeroed when given.
    if (out != nullptr)
        *out = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t tableType, int32_t count, IACFUnknown*, IACFUnknown* pageTable) const
{
    // A null page table is not an error.
    if (pageTable == nullptr)
        return AAX_SUCCESS;
    AAX_VPageTable table (pageTable);
    // The hook runs only when the wrapper reports support, and otherwise the call succeeds. The
    // default hook returns AAX_ERROR_UNIMPLEMENTED.
    return table.IsSupported() ? UpdatePageTableHook (tableType, count, table) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdatePageTableHook (uint32_t, int32_t, AAX_IPageTable&) const { return AAX_ERROR_UNIMPLEMENTED; }

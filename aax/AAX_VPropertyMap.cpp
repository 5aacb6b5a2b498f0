/*
 * Implements the property-map wrapper and the factory lookup shared by description code. A map is
 * either created through the host's factory or wrapped around one the host handed out, and holds
 * up to three interface versions plus a description host. Pointer properties go to the third
 * version when present. Without it, a fixed set of ids is kept in localPointers and never reaches
 * the host. Stem-format values are limited to the classic layouts when no description host was
 * found.
 */
#include "aax/AAX_VPropertyMap.h"
#include "aax/AAX_VDescriptionSupport.h"
#include <set>

ACFPtr<IACFComponentFactory> AAX_QueryFactory (IACFUnknown* host)
{
    ACFPtr<IACFComponentFactory> factory;
    if (host == nullptr)
        return factory;

    void* answer = nullptr;
    // A failing query returns an empty factory; only success without an object throws.
    if (host->QueryInterface (IID_IACFComponentFactory, &answer) == AAX_SUCCESS)
    {
        if (answer == nullptr)
            throw ACFNullAnswer {};
        factory.adopt (static_cast<IACFComponentFactory*> (answer));
    }
    return factory;
}

bool AAX_VPropertyMap::IsLocallyStoredPointer (AAX_EProperty id)
{
    // Built once per process; function-local statics are initialised thread-safely.
    static const std::set<AAX_EProperty> ids { 36, 37, 38, 39, 40, 41, 42 };
    return ids.count (id) != 0;
}

void AAX_VPropertyMap::queryLaterVersions (IACFUnknown* from)
{
    second.query (from, IID_IAAXPropertyMapV2);
    third.query (from, IID_IAAXPropertyMapV3);
}

std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Create (IACFUnknown* host)
{
    if (host == nullptr)
        return nullptr;

    auto factory = AAX_QueryFactory (host);
    if (! factory)
        return nullptr;

    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    // Success without an object throws; a failed creation leaves first null, so the map still
    // exists but its host-backed calls fail.
    if (factory->CreateComponent (AAXCompID_PropertyMap, nullptr, IID_IAAXPropertyMapV1, map->first.receive()) == AAX_SUCCESS)
    {
        if (! map->first)
            throw ACFNullAnswer {};
        map->queryLaterVersions (map->first.get());
    }
    else
    {
        map->first.reset();
    }

    // Searched in this order, null entries skipped; the first to answer wins. If none answers,
    // descriptionHost stays null and AddProperty restricts stem formats.
    IACFUnknown* const candidates[] = { host, factory.get(), map->second.get(), map->third.get(), map->first.get() };
    for (auto* candidate : candidates)
        if (candidate != nullptr && map->descriptionHost.query (candidate, IID_IAAXDescriptionHostV1) == AAX_SUCCESS)
            break;

    return map;
}

AAX_VPropertyMap* AAX_VPropertyMap::CreateInto (IACFUnknown* host, std::vector<std::unique_ptr<AAX_VPropertyMap>>& owner)
{
    auto map = Create (host);
    if (map == nullptr)
        return nullptr;
    owner.push_back (std::move (map));
    return owner.back().get();
}

std::unique_ptr<AAX_VPropertyMap> AAX_VPropertyMap::Acquire (IACFUnknown* hostMap)
{
    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());
    map->first.query (hostMap, IID_IAAXPropertyMapV1);
    // Later versions are asked of the host's map itself, not of first, so they may be present even
    // when first is null.
    map->queryLaterVersions (hostMap);
    map->descriptionHost.query (hostMap, IID_IAAXDescriptionHostV1);
    return map;
}

AAX_CBoolean AAX_VPropertyMap::GetProperty (AAX_EProperty id, AAX_CPropertyValue* value) const
{
    return first ? first->GetProperty (id, value) : AAX_CBoolean (false);
}

AAX_CBoolean AAX_VPropertyMap::GetPointerProperty (AAX_EProperty id, const void** value) const
{
    // With a third version the local store is never read or written, so the two paths never mix.
    if (third)
        return third->GetPointerProperty (id, value);

    const auto it = localPointers.find (id);
    // A null value pointer or an unknown id returns false without writing.
    if (value == nullptr || it == localPointers.end())
        return false;
    *value = it->second;
    return true;
}

AAX_Result AAX_VPropertyMap::AddProperty (AAX_EProperty id, AAX_CPropertyValue value)
{
    if ((id == AAX_eProperty_InputStemFormat || id == AAX_eProperty_OutputStemFormat) && ! descriptionHost)
    {
        // A host that cannot describe its features knows only the classic stem formats.
        const auto layoutIndex = static_cast<uint32_t> (value) >> 16;
        if (layoutIndex > 12 && value != AAX_eStemFormat_Any && value != AAX_eStemFormat_None)
            return AAX_ERROR_PROPERTY_UNDEFINED;
    }
    return first ? first->AddProperty (id, value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (AAX_EProperty id, const char* text)
{
    return AddPointerProperty (id, static_cast<const void*> (text));
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (AAX_EProperty id, const void* value)
{
    if (third)
        return third->AddPointerProperty (id, value);

    // Other ids fail without the third version; a repeated id overwrites the earlier pointer.
    if (! IsLocallyStoredPointer (id))
        return AAX_ERROR_UNIMPLEMENTED;

    localPointers[id] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::RemoveProperty (AAX_EProperty id) { return first ? first->RemoveProperty (id) : AAX_ERROR_NULL_OBJECT; }
AAX_Result AAX_VPropertyMap::HostOp7 (void* d) { return second ? second->HostOp7 (d) : AAX_ERROR_UNIMPLEMENTED; }
AAX_CBoolean AAX_VPropertyMap::HostOp8 (void* d) const { return second ? second->HostOp8 (d) : AAX_CBoolean (false); }

IACFUnknown* AAX_VPropertyMap::GetIUnknown() const
{
    // The latest version present is handed out, falling back to first, which may itself be null.
    if (third)
        return third.get();
    if (second)
        return second.get();
    return first.get();
}

#pragma once

#include <cstdint>

// The generated arrays (namespace EmbeddedResources, e.g. grain_wav and grain_wavSize).
#include "EmbeddedResourcesData.h"

namespace EmbeddedResources
{
/** One embedded resource as the lookup sees it. */
struct Entry
{
    const char* name;
    const char* data;
    int size;
};

/** Number of embedded resources. */
constexpr int resourceCount = 32;

/** All embedded resources, in a fixed order. */
extern const Entry entries[resourceCount];

/** The hash by which resources are found: 31 x hash + each byte taken as signed, modulo 2^32.
    A null or empty name hashes to 0. */
constexpr uint32_t hashName (const char* name) noexcept
{
    uint32_t hash = 0;
    if (name != nullptr)
        for (; *name != '\0'; ++name)
            hash = 31u * hash + static_cast<uint32_t> (static_cast<int32_t> (static_cast<signed char> (*name)));
    return hash;
}
}  // namespace EmbeddedResources

/** Finds an embedded resource by name. The match is made on the name's hash alone.
    Returns the bytes and sets size, or returns null and sets size to 0. */
const char* findEmbeddedResource (const char* name, int& size) noexcept;

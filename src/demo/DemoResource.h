// Taking a prepared resource of an expected class from the shared resource
// manager for a screen, with one stderr line when it is missing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/VelRef.h"
#include "demo/DataFileWarnings.h"
#include "io/VelResourceManager.h"

// The resource, or null (after naming it on stderr) when there is no
// manager, no such resource, or an object of another class.
template <typename T>
VelRef<T> takeDemoResource(uint32_t index, const char* what, const char* screen)
{
    VelResourceManager* manager = VelResourceManager::shared();
    VelObject* object = manager ? manager->getPrepared(index) : nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        velRelease(object);
        // When the file's own line went out, only what goes without it is left to say.
        if (manager && DataFileWarnings::told(VelResourceManager::pathOf(manager->entry(index))))
            std::fprintf(stderr, "wingdrift: %s goes without %s\n", screen, what);
        else
            std::fprintf(stderr, "wingdrift: resource %u (%s) is missing; %s goes without it\n", index, what,
                         screen);
        return VelRef<T>();
    }
    return VelRef<T>::adopt(typed);
}

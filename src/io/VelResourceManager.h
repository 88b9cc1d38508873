// Stand-in until the resource manager lands: the shared manager and the
// prepared resources by index. Answers null for every index.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelResourceManager {
public:
    virtual ~VelResourceManager() = default;
    static VelResourceManager* shared();
    int32_t loadResourceList() { return 0; }
    VelObject* getPrepared(uint32_t) { return nullptr; }
};

inline VelResourceManager* sharedResourceManager = nullptr;

inline VelResourceManager* VelResourceManager::shared()
{
    return sharedResourceManager;
}

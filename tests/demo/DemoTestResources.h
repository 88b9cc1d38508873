// The demo's resource manager with data taken away: one resource is never
// loaded, or scene 4 loses a named object or camera once it is read.
#pragma once

#include <cstdint>
#include <string>

#include "demo/ResourcesManager.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace demotest {

class DemoTestResources : public ResourcesManager {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    DemoTestResources(uint32_t withheld, std::string stripped) : withheld_(withheld), stripped_(std::move(stripped)) {}

    VelObject* load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* delegate) override
    {
        if (index == withheld_)
            return nullptr;
        VelObject* object = ResourcesManager::load(index, entry, delegate);
        auto* scene = dynamic_cast<VelScene3D*>(object);
        if (scene && index == 4 && !stripped_.empty()) {
            if (VelObject3D* named = scene->objectByName(stripped_.c_str()))
                scene->removeObject(named);
            else
                scene->removeCameraByName(stripped_.c_str());
        }
        return object;
    }

private:
    uint32_t withheld_;
    std::string stripped_;
};

}  // namespace demotest

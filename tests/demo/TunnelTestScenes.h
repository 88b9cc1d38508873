// Tunnel scenes built in code for the demo suites: ring objects
// "circle.N" and the segment count property, without any file.
#pragma once

#include <cstdint>
#include <string>

#include "core/VelPropertyMap.h"
#include "core/VelRef.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace veltest {

inline VelObject3D* addSceneObject(VelScene3D* scene, const std::string& name, float x, float y, float z)
{
    auto object = VelRef<VelObject3D>::adopt(new VelObject3D);
    object->setName(name.c_str());
    object->setPositionXYZ(x, y, z);
    scene->addObject(object.get());
    return object.get();
}

inline VelObject3D* addRing(VelScene3D* scene, const std::string& name, float z, float radius,
                            float x = 0.0f, float y = 0.0f)
{
    VelObject3D* ring = addSceneObject(scene, name, x, y, z);
    ring->setScaleXYZ(radius, radius, radius);
    return ring;
}

// Rings "circle.0" to "circle.<count - 1>" on the z axis at the spacing,
// and "num_circuit_vertices" when segments is not negative.
inline VelRef<VelScene3D> makeTunnelScene(uint32_t count, float spacing, float radius, int32_t segments = 24)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    scene->createProperties();
    if (segments >= 0)
        scene->properties()->setInt("num_circuit_vertices", segments);
    for (uint32_t i = 0; i < count; ++i)
        addRing(scene.get(), "circle." + std::to_string(i), -spacing * float(i), radius);
    return scene;
}

}  // namespace veltest

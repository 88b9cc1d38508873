// The 3-D object that carries the tunnel mesh: before each update it
// narrows the mesh's drawn triangles to the stretch in front of the
// current camera, so only that part of the long tunnel is drawn.
#pragma once

#include "scene/VelObject3D.h"

class CrashTunnelObject3D : public VelObject3D {
public:
    // Units of tunnel drawn ahead of the camera.
    static constexpr float kVisibleLength = 34.0f;

    int updateWithParent(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue,
                         float dt) override;
};

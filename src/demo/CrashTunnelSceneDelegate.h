// Builds the tunnel scene's own objects while its file loads: the tunnel
// object becomes the object that narrows the tunnel mesh to the camera, and
// "butterfly_1" and "butterfly_2" become butterflies (flags 3).
#pragma once

#include "scene/VelScene3DDelegate.h"

class CrashTunnelSceneDelegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D* camera) override;
    VelObject3D* objectCreated(VelObject3D* object) override;
};

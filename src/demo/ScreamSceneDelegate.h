// Loads the scream scene: puts a butterfly (flags 3) in place of the
// object named exactly "butterfly_1"; every other object and camera stays.
#pragma once

#include "scene/VelScene3DDelegate.h"

class ScreamSceneDelegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D* object) override;
};

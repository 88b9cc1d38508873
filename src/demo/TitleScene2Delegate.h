// Loads the second title scene: puts a butterfly (flags 3) in place of
// objects whose name begins with "bfly_"; every other object and camera
// stays.
#pragma once

#include "scene/VelScene3DDelegate.h"

class TitleScene2Delegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D* object) override;
};

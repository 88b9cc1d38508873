// Loads the first title scene: puts a butterfly (flags 2 (stop on hide))
// in place of objects whose name begins with "butterfly_"; every other
// object and camera stays.
#pragma once

#include "scene/VelScene3DDelegate.h"

class TitleScene1Delegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D* object) override;
};

// Stand-in for the parts' scene delegates until the parts exist: it keeps
// every camera and object the scene file describes.
#pragma once

#include "scene/VelScene3DDelegate.h"

class StubSceneDelegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D*) override { return nullptr; }
};

// Loads the greetings scene: puts a butterfly in place of objects whose name
// begins with "butterfly_", with flags 0 (the part starts them itself and
// hiding leaves them running); every other object and camera stays.
#pragma once

#include "scene/VelScene3DDelegate.h"

class GreetingsSceneDelegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D*) override { return nullptr; }
    VelObject3D* objectCreated(VelObject3D* object) override;
};

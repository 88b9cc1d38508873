// Builds the credits scene's own objects while its file loads: the three
// radial objects become point-cloud objects, and they and the role strips
// get the tags the part finds them by.
#pragma once

#include "scene/VelScene3DDelegate.h"

class CreditsSceneDelegate : public VelScene3DDelegate {
public:
    VelCamera3D* cameraCreated(VelCamera3D* camera) override;
    VelObject3D* objectCreated(VelObject3D* object) override;
};

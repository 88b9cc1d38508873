// Base of every screen of the demo: marks an activity's first frame and
// binds a part's scene time line to the music's place on the application's
// time line.
#pragma once

#include <cstdint>

#include "app/VelActivity.h"

class VelScene3D;

class BaseActivity : public VelActivity {
public:
    BaseActivity() = default;

    // Moves the scene's own time line to seconds; nothing without a scene
    // or a time line.
    static void setSceneTime(VelScene3D* scene, double seconds);
    // Lets the scene's time line run forward again.
    static void resumeScene(VelScene3D* scene);

    // 1 until a part has done its first-frame work.
    int8_t firstFrame = 1;
};

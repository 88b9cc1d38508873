// Base of every screen of the demo: marks an activity's first frame and
// binds a part's scene time line to the music's place on the application's
// time line.
#pragma once

#include <cstdint>

#include "app/VelActivity.h"

class VelCamera3D;
class VelScene3D;

class BaseActivity : public VelActivity {
public:
    // The demo's picture: 16:9, letterboxed inside the display.
    static constexpr float kWideAspect = 1.7777778f;

    BaseActivity() = default;

    // Moves the scene's own time line to seconds; nothing without a scene
    // or a time line.
    static void setSceneTime(VelScene3D* scene, double seconds);
    // Lets the scene's time line run forward again.
    static void resumeScene(VelScene3D* scene);

    // A scene camera as the demo shows it: the wide aspect with automatic
    // fit, and no frustums (nothing is culled). Nothing without a camera.
    static void prepareSceneCamera(VelCamera3D* camera);
    // prepareSceneCamera, then the camera becomes current.
    static void activateSceneCamera(VelCamera3D* camera);

    // 1 until a part has done its first-frame work.
    int8_t firstFrame = 1;

protected:
    // A root view that fills the display, cleared in colour and depth every
    // frame: what every screen of the demo starts with.
    void setUpScreen();
    // On the first frame only: puts the scene's time line where the music
    // stands, then clears firstFrame.
    void syncSceneOnFirstFrame(VelScene3D* scene);
};

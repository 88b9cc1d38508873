// The application of the settings screen shown before the demo. It runs the
// launcher as its one activity; START or Return ends it so that the
// platform starts the demo, QUIT or Escape ends the program.
#pragma once

#include "app/VelApplication.h"
#include "core/VelRef.h"

class Launcher;
class VelCamera;

class LauncherApp : public VelApplication {
public:
    enum ActivityId : int32_t {
        ActivityCreate = 1,
        ActivityStartDemo = 2,
        ActivityShow = 3,
        ActivityQuit = 4,
    };
    // The theme every screen of the program takes its look from.
    static constexpr const char* kThemePath = "data/themes/default_theme.vth";

    LauncherApp();
    ~LauncherApp() override;

    int8_t step() override;
    int8_t keyDown(VelKey* key) override;
    int8_t keyUp(VelKey* key) override;
    // -1 when the base start fails or the resource list is unusable.
    int start(const std::vector<std::string>* arguments) override;
    int stop() override;
    int reservedHook1() override;
    int reservedHook2() override;
    int windowActivated() override;
    int windowDeactivated() override;
    void enterActivity(int32_t id) override;
    void leaveActivity(int32_t id) override;

    Launcher* launcher() const { return launcher_.get(); }
    VelCamera* camera() const { return camera_.get(); }

private:
    VelRef<VelCamera> camera_;
    VelRef<Launcher> launcher_;
    // True when this application made the shared resource manager.
    bool ownsResources_ = false;
};

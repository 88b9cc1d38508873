// The whole program run in-process, as main runs it, on a backend the
// caller chooses: the demo's host over a given data set, the demo
// application from a factory so a run can watch it frame by frame, a fresh
// settings directory for each run, and key presses queued as SDL events.
// The timing tool runs the show this way; whole-program tests can too.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/DemoHost.h"

class VelPlatformBackend;

class ProgramHost : public DemoHost {
public:
    using DemoFactory = std::function<VelApplication*()>;

    // dataParent holds data/; a null factory makes the plain demo.
    ProgramHost(std::string dataParent, DemoFactory makeDemo);

    int32_t loadPreferences(const std::vector<std::string>* arguments) override;
    VelApplication* createApplication(uint32_t mode) override;

    // Runs "wingdrift" with the arguments on the backend, XDG_CONFIG_HOME
    // pointing at a temporary directory removed afterwards; the exit
    // status, or 1 when no temporary directory can be made.
    int run(VelPlatformBackend& backend, const std::vector<std::string>& arguments);

    // Queues a press and release of the key; the loop hands both to the
    // application before the next frame.
    static void pushKeyPress(SDL_Keycode code);

private:
    std::string dataParent_;
    DemoFactory makeDemo_;
};

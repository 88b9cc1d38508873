// What the program gives the platform layer: its settings and its two
// applications. The demo implements it; tests substitute their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/VelScreenMode.h"

class VelApplication;

class VelPlatformHost {
public:
    virtual ~VelPlatformHost() = default;

    // Prints the help when the command line asks for it, before anything
    // else starts: 1 then (start-up stops), else 0.
    virtual int32_t printHelpIfAsked(const std::vector<std::string>*) { return 0; }
    // Creates the settings, loads their file and applies the command line:
    // 1 when start-up stops without running, else 0.
    virtual int32_t loadPreferences(const std::vector<std::string>* arguments) = 0;
    // Nothing when there are none (the launcher may have destroyed them).
    virtual void destroyPreferences() = 0;

    virtual bool isLauncherEnabled() = 0;
    virtual bool isFullscreen() = 0;
    // Size, depth and mode id wanted for the full screen.
    virtual VelScreenMode screenMode() = 0;
    virtual int32_t windowWidth() = 0;
    virtual int32_t windowHeight() = 0;

    // A new application for mode 1 (launcher) or 2 (demo), holding one
    // reference for the caller; null when it cannot be made.
    virtual VelApplication* createApplication(uint32_t mode) = 0;
};

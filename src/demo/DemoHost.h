// What the demo gives the platform layer: the settings (the application
// preferences and the command line) and the applications to run.
#pragma once

#include "platform/VelPlatformHost.h"

class DemoHost : public VelPlatformHost {
public:
    int32_t printHelpIfAsked(const std::vector<std::string>* arguments) override;
    int32_t loadPreferences(const std::vector<std::string>* arguments) override;
    void destroyPreferences() override;
    bool isLauncherEnabled() override;
    bool isFullscreen() override;
    VelScreenMode screenMode() override;
    int32_t windowWidth() override;
    int32_t windowHeight() override;
    VelApplication* createApplication(uint32_t mode) override;
};

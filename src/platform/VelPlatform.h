// The program's platform layer: start-up and shutdown in a fixed order,
// the one installed application (launcher or demo), the switch between
// window and full screen, and the priority level that follows the display
// state. The display and the main loop it owns do the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/VelDisplay.h"
#include "platform/VelMainLoop.h"

class VelApplication;
class VelPlatformBackend;
class VelPlatformHost;

class VelPlatform {
public:
    enum InitResult : int32_t {
        InitReady = 0,
        InitStop = 1,  // help was printed: stop without running
        InitNoVideo = -1,
        InitNoAudioEvent = -2,
        InitNoGLContext = -3,
        InitNoDisplay = -4,
        InitNoApplication = -5,
        InitNoTimer = -6,
        InitAppNotStarted = -7,
        InitNoDisplayFound = -8,  // the system found only a driver that shows nothing
    };

    VelPlatform(VelPlatformBackend& backend, VelPlatformHost& host);
    ~VelPlatform();
    VelPlatform(const VelPlatform&) = delete;
    VelPlatform& operator=(const VelPlatform&) = delete;

    // The platform that is running, null outside start-up and shutdown.
    static VelPlatform* current();

    // The whole program: start-up, the main loop, shutdown. 0 after a run
    // or a help request; 1 after a failed start-up or an application that
    // failed to start, which is named in one line on standard error; 128
    // plus the signal's number after a run that SIGINT or SIGTERM ended.
    int main(int argc, char** argv);

    // Copies argv[1 ..] up to the first null into the arguments.
    void setArguments(int argc, char** argv);
    int32_t init();
    // Releases what init opened, in reverse; safe after any failure.
    void shutdown();
    // What made init fail, empty after success.
    const std::string& failure() const { return failure_; }

    // Installs the application of mode 0 (none), 1 (launcher) or 2 (demo);
    // 1 when one was installed, -1 when it was installed but its start
    // failed (it stays installed until shutdown stops it).
    int8_t switchApplication(uint32_t mode);
    // Records why the installed application did not start; main then ends
    // with a non-zero status.
    void noteStartFailure();
    void setFullscreen(bool fullscreen);
    // 2 active in full screen, 1 active in a window, 0 inactive; handed to
    // the audio layer.
    void setPriorities(bool fullscreen, bool active);
    int32_t priority() const { return priority_; }

    VelApplication* application() const { return application_; }
    bool isAppReady() const { return appReady_; }
    VelDisplay& display() { return display_; }
    VelMainLoop& loop() { return loop_; }
    VelPlatformBackend& backend() { return backend_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

private:
    int32_t fail(int32_t code, const char* what);
    void collectDeviceInfo();
    void setBaseDirectories();

    VelPlatformBackend& backend_;
    VelPlatformHost& host_;
    VelDisplay display_;
    VelMainLoop loop_;
    std::vector<std::string> arguments_;
    VelApplication* application_ = nullptr;
    bool appReady_ = false;
    bool videoStarted_ = false;
    bool preferencesLoaded_ = false;
    int32_t priority_ = 0;
    std::string failure_;
};

// A host with scripted settings and an application that records its calls,
// both writing into the log shared with the fake backend.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeBackend.h"
#include "app/VelApplication.h"
#include "app/VelFrameClock.h"
#include "app/VelKey.h"
#include "math/VelPoint.h"
#include "platform/VelPlatformHost.h"

namespace platformtest {

// Records its calls; the step runs a script when one is set.
class TestApp : public VelApplication {
public:
    // Every log entry is prefixed with the app's name, so the shared log tells the launcher from
    // the demo. The destructor also logs, so tests can check when each app was destroyed.
    TestApp(Log& log, const std::string& name) : log_(log), name_(name) {}
    ~TestApp() override { log_.push_back(name_ + ".destroyed"); }

    // When set, the script decides what step returns; otherwise step returns 0.
    std::function<int8_t(TestApp&)> script;
    std::vector<VelKey> keysDown, keysUp;
    std::vector<std::pair<std::string, VelPoint2I>> pointer;
    std::vector<std::vector<float>> sizeChanges;
    // Each step records VelFrameClock::seconds(), so tests can check the spacing between frames.
    std::vector<double> stepTimes;

    int8_t step() override
    {
        stepTimes.push_back(VelFrameClock::seconds());
        log_.push_back(name_ + ".step");
        return script ? script(*this) : 0;
    }
    int start(const std::vector<std::string>* arguments) override
    {
        log_.push_back(name_ + ".start");
        // A null argument list is recorded as an empty one.
        startArguments = arguments ? *arguments : std::vector<std::string>();
        // setStartFailure is called only when startFailureText is non-empty, and that happens
        // before startResult is returned.
        if (!startFailureText.empty())
            setStartFailure(startFailureText);
        return startResult;
    }
    int stop() override
    {
        log_.push_back(name_ + ".stop");
        return 0;
    }
    int8_t keyDown(VelKey* key) override
    {
        keysDown.push_back(*key);
        return 0;
    }
    int8_t keyUp(VelKey* key) override
    {
        keysUp.push_back(*key);
        return 0;
    }
    int8_t pointerMoved(const VelPoint2I* p) override { return record("moved", p); }
    // The button number goes into the label, for example "down1", so one ordered list holds every
    // pointer call together with its point.
    int8_t pointerDown(int32_t b, const VelPoint2I* p) override { return record("down" + std::to_string(b), p); }
    int8_t pointerUp(int32_t b, const VelPoint2I* p) override { return record("up" + std::to_string(b), p); }
    int8_t pointerDragged(int32_t b, const VelPoint2I* p) override { return record("dragged" + std::to_string(b), p); }
    int windowActivated() override { return note("activated"); }
    int windowDeactivated() override { return note("deactivated"); }
    int willEnterFullscreen() override { return note("willEnterFullscreen"); }
    int didEnterFullscreen() override { return note("didEnterFullscreen"); }
    int willLeaveFullscreen() override { return note("willLeaveFullscreen"); }
    int didLeaveFullscreen() override { return note("didLeaveFullscreen"); }
    void displaySizeChanged(float ow, float oh, float os, float nw, float nh, float ns) override
    {
        // Stores the six values in the order they were passed.
        sizeChanges.push_back({ow, oh, os, nw, nh, ns});
    }

    // Makes id the current activity at once.
    void switchTo(int32_t id)
    {
        requestActivity(id, 0);
        // Requests id with 0 and then applies the request right away, so the switch has taken
        // effect when switchTo returns.
        applyRequestedActivity();
    }

    std::vector<std::string> startArguments;
    // What start answers, and the reason it gives for a failure.
    int startResult = 0;
    std::string startFailureText;

private:
    int note(const char* what)
    {
        log_.push_back(name_ + "." + what);
        return 0;
    }
    int8_t record(const std::string& what, const VelPoint2I* p)
    {
        pointer.emplace_back(what, *p);
        return 0;
    }

    Log& log_;
    std::string name_;
};

class FakeHost : public VelPlatformHost {
public:
    explicit FakeHost(Log& log) : log_(log) {}

    int32_t helpResult = 0;
    int32_t loadResult = 0;
    bool launcher = false;
    bool fullscreen = false;
    bool failApplication = false;
    VelScreenMode mode;
    // These values are returned unchanged by windowWidth and windowHeight.
    int32_t width = 800, height = 450;
    // These point to the most recently created app of each mode, so tests can reach it; FakeHost
    // never deletes them.
    TestApp* launcherApp = nullptr;
    TestApp* demoApp = nullptr;
    // Runs on each new application before it is handed over.
    std::function<void(TestApp&)> prepare;

    int32_t printHelpIfAsked(const std::vector<std::string>*) override
    {
        log_.push_back("printHelpIfAsked");
        return helpResult;
    }
    int32_t loadPreferences(const std::vector<std::string>*) override
    {
        log_.push_back("loadPreferences");
        return loadResult;
    }
    void destroyPreferences() override { log_.push_back("destroyPreferences"); }
    bool isLauncherEnabled() override { return launcher; }
    bool isFullscreen() override { return fullscreen; }
    VelScreenMode screenMode() override { return mode; }
    int32_t windowWidth() override { return width; }
    int32_t windowHeight() override { return height; }
    VelApplication* createApplication(uint32_t appMode) override
    {
        log_.push_back("createApplication" + std::to_string(appMode));
        // The attempt is logged before the failure check, so a test can see that creation was
        // tried even when null is returned.
        if (failApplication)
            return nullptr;
        // Mode 1 creates the "launcher" app and any other mode creates the "demo" app.
        TestApp* app = new TestApp(log_, appMode == 1 ? "launcher" : "demo");
        (appMode == 1 ? launcherApp : demoApp) = app;
        // prepare runs after the pointer is stored and before the app is returned, so a test can
        // set a script or start result ahead of start.
        if (prepare)
            prepare(*app);
        return app;
    }

private:
    Log& log_;
};

}  // namespace platformtest

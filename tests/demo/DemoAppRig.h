// The demo application on the shared GL fixture, stepped directly: the
// generated data set, settings in a temporary directory, and a frame clock
// that moves 33 333 us a step (30 frames a second).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/VelAppReporter.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "support/TempConfigHome.h"

namespace demotest {

// The frame on which each part becomes current, and the time of the point
// that requests it.
struct PartSwitch {
    int32_t frame;
    int32_t id;
    float pointTime;
};
inline constexpr PartSwitch kPartSwitches[] = {
    {5, Application::ActivityTitle, 0.0f},        {1159, Application::ActivityHighways, 38.48f},
    {1743, Application::ActivityCrashTunnel, 57.96f}, {2601, Application::ActivityCredits, 86.56f},
    {3041, Application::ActivityScream, 101.2f},  {3320, Application::ActivityGreetings, 110.52f},
    {3920, Application::ActivityEndPart, 130.52f},
};
inline constexpr uint64_t kFrameMicros = 33333;

class DemoAppRig : public veltest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Preferences from the file (when one was written) and the arguments,
    // changed by adjust, then a started application: false when start
    // failed.
    bool startApp(const std::vector<std::string>& arguments,
                  const std::function<void(AppPreferences&)>& adjust = nullptr);
    // One frame; the frame number counts from 1.
    int8_t step();
    // Steps until the frame number is reached; the last step's result.
    int8_t stepTo(int32_t frame);
    void stopApp();

    float faderAlpha() const;
    std::vector<uint32_t> sectionIds() const;
    void setDisplaySize(float width, float height);

    veltest::TempConfigHome config;
    Application* app = nullptr;
    int32_t frame = 0;
    uint64_t micros = 0;

private:
    std::string savedDataDirectory_;
};

}  // namespace demotest

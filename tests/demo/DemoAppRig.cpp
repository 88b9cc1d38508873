/*
 * Implements the test rig that runs the demo application directly. SetUp points the data directory
 * at the generated data set, fixes the display size and starts the frame clock. startApp builds
 * the preferences and the Application in demo mode. step and stepTo drive frames on a simulated
 * clock, and TearDown stops the app and restores the saved directory.
 */
#include "DemoAppRig.h"

#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "io/VelFilePath.h"
#include "scene/VelSprite2D.h"

namespace demotest {

void DemoAppRig::SetUp()
{
    GLTest::SetUp();
    // The directory is saved here so TearDown can put it back for later tests.
    savedDataDirectory_ = dataDirectory;
    setDataDirectory(WINGDRIFT_DATA_PARENT);
    setDisplaySize(640.0f, 360.0f);
    VelFrameClock::init();
}

void DemoAppRig::TearDown()
{
    stopApp();
    AppPreferences::destroy();
    VelFrameClock::shutdown();
    dataDirectory = savedDataDirectory_;
}

bool DemoAppRig::startApp(const std::vector<std::string>& arguments,
                          const std::function<void(AppPreferences&)>& adjust)
{
    AppPreferences* prefs = AppPreferences::create();
    // When the preferences cannot be created, no application is made.
    if (!prefs)
        return false;
    prefs->parseCommandLine(&arguments);
    if (adjust)
        adjust(*prefs);
    app = new Application();
    app->setMode(VelApplication::ModeDemo);
    return app->start(nullptr) == 0;
}

int8_t DemoAppRig::step()
{
    ++frame;
    micros += kFrameMicros;
    // The clock is set from the frame count rather than real time: frame 1 is at 0.033333 s, and
    // frame 30 is at 0.99999 s.
    VelFrameClock::setSeconds(static_cast<double>(micros) * 0.000001);
    return app->step();
}

int8_t DemoAppRig::stepTo(int32_t last)
{
    int8_t result = 0;
    // When frame is already at or past last, no step runs and 0 is returned.
    while (frame < last)
        result = step();
    return result;
}

void DemoAppRig::stopApp()
{
    // This does nothing when no app is running, so TearDown can call it after a test has already
    // stopped the app.
    if (!app)
        return;
    app->stop();
    velRelease(app);
    app = nullptr;
}

float DemoAppRig::faderAlpha() const
{
    const float* colour = app->fader()->colorAt(0);
    // Returns -1 when the fader has no colour, as a value no alpha can take.
    return colour ? colour[3] : -1.0f;
}

std::vector<uint32_t> DemoAppRig::sectionIds() const
{
    std::vector<uint32_t> ids;
    const VelAppReporter* reporter = app->reporter();
    // Gives an empty list when the app has no reporter.
    for (uint32_t i = 0; reporter && i < reporter->sectionCount(); ++i)
        ids.push_back(reporter->section(i)->id);
    return ids;
}

void DemoAppRig::setDisplaySize(float width, float height)
{
    VelDevice::instance()->setPixelScale(1.0f);
    VelDevice::instance()->setDisplaySize(width, height);
}

}  // namespace demotest

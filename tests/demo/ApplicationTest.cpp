/*
 * Drive the demo Application frame by frame through DemoAppRig and check startup: the camera
 * letterbox, the fader and the saved preferences. They also check the time line that the start
 * state builds and how its tag points request parts and start fades, along with fade timing,
 * escape and return keys that skip to the report or quit, and resizing. Several tests stop the
 * time line and send point messages straight to handleMessage. Before each case they clear any
 * pending request, stop the fader's fades and reset the fader, so every case starts from the same
 * known state.
 */
#include "demo/Application.h"

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DemoAppRig.h"
#include "anim/VelColorUpdaters.h"
#include "anim/VelPointUpdaters.h"
#include "anim/VelTimeLine.h"
#include "app/VelActivity.h"
#include "app/VelKey.h"
#include "app/VelObjectUpdateManager.h"
#include "demo/EndPart.h"
#include "scene/VelCamera.h"
#include "scene/VelSprite2D.h"

using namespace demotest;

namespace {

void writeText(const std::string& path, const std::string& text)
{
    // Parent directories are created first so the rig's config folder need not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

VelKey key(uint32_t code)
{
    return VelKey(code, 0, 0, 0);
}

// 27 and 13 are the ASCII codes for escape and carriage return.
constexpr uint32_t kEscape = 27;
constexpr uint32_t kReturn = 13;

// The fades the application's manager runs on its fader.
std::vector<VelColor1FUpdater*> fadesOf(Application* app)
{
    std::vector<VelColor1FUpdater*> fades;
    // Every updater whose target list contains the fader counts, wherever the fader sits in that
    // list.
    for (VelObject* entry : app->updateManager(true)->updaters()) {
        auto* fade = dynamic_cast<VelColor1FUpdater*>(entry);
        if (fade && fade->indexOfTarget(app->fader()) >= 0)
            fades.push_back(fade);
    }
    return fades;
}

class ApplicationStepped : public DemoAppRig {};

}  // namespace

TEST_F(ApplicationStepped, StartLetterboxesTheCameraHidesTheFaderAndSavesTheVersion)
{
    const std::string prefsPath = config.file("wingdrift/sorvel_wingdrift.vpf");
    // An older last_app_version with first_app_start true, so the test can see that start rewrites
    // both.
    writeText(prefsPath,
              "{\"vel_info\": {\"data_type\": \"VELPRF\", \"version\": \"2.0\"}, \"preferences\": "
              "{\"last_app_version\": \"1.0.0\", \"first_app_start\": true, \"report\": false}}");
    setDisplaySize(800.0f, 600.0f);
    ASSERT_TRUE(startApp({"-sound", "0"}));

    VelCamera* camera = app->camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(VelCamera::currentCamera(), camera);
    EXPECT_FLOAT_EQ(camera->viewportX(), 0.0f);
    // Content at 16:9 on 800×600 is 800 × 9/16 = 450 high, leaving (600 − 450) / 2 = 75 above and
    // below, while the fader still covers the whole display.
    EXPECT_FLOAT_EQ(camera->viewportY(), 75.0f);
    EXPECT_FLOAT_EQ(camera->viewportWidth(), 800.0f);
    EXPECT_FLOAT_EQ(camera->viewportHeight(), 450.0f);

    ASSERT_NE(app->fader(), nullptr);
    EXPECT_TRUE(app->fader()->isHidden());
    EXPECT_FLOAT_EQ(app->fader()->width(), 800.0f);
    EXPECT_FLOAT_EQ(app->fader()->height(), 600.0f);
    // Without -fps or -report, and with report off in the preferences, no reporter is made at all.
    EXPECT_EQ(app->reporter(), nullptr) << "neither the counter nor the report";
    EXPECT_EQ(app->fpsText(), nullptr);

    cJSON* saved = cJSON_Parse(readText(prefsPath).c_str());
    ASSERT_NE(saved, nullptr);
    const cJSON* members = cJSON_GetObjectItem(saved, "preferences");
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(members, "last_app_version")), "1.3.0");
    EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItem(members, "first_app_start")));
    cJSON_Delete(saved);
}

TEST_F(ApplicationStepped, PartsBecomeCurrentOneFrameAfterTheirPointsAndEachLeavesOneSection)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-report", "-noloop"}));
    // Index = frame number; frame 0 is before the first step.
    std::vector<int32_t> ids(1, 0);
    std::vector<double> times(1, -1.0);
    // The end part's scroll lasts its updater's duration, once laid out.
    double scrollSeconds = -1.0;
    // The 8000-frame cap ends the loop if the report is never reached.
    while (app->currentActivityId() != Application::ActivityReport && frame < 8000) {
        step();
        ids.push_back(app->currentActivityId());
        times.push_back(app->timeLine() ? app->timeLine()->time() : -1.0);
        auto* endPart = dynamic_cast<EndPart*>(VelActivity::current());
        // Read two frames after the end part's switch, by which point the scroll updater has been
        // laid out; duration divided by speed gives seconds.
        if (endPart && endPart->scrollUpdater() && frame == kPartSwitches[6].frame + 2) {
            VelPoint1FUpdater* scroll = endPart->scrollUpdater();
            scrollSeconds = scroll->transition()->progress()->duration() / scroll->speed();
        }
    }
    // Blank frame, preload, start with a zero step, then the time line runs.
    EXPECT_EQ(ids[1], Application::ActivityNone);
    EXPECT_EQ(ids[2], Application::ActivityPreload);
    EXPECT_EQ(ids[3], Application::ActivityStart);
    EXPECT_EQ(times[3], 0.0);
    EXPECT_GT(times[4], 0.0);

    for (const PartSwitch& s : kPartSwitches) {
        SCOPED_TRACE(s.id);
        ASSERT_LT(static_cast<size_t>(s.frame), ids.size());
        // Each part is current on its switch frame but not the one before; on the previous frame
        // the time line has already passed the point, and from frame 6 on the frame before that
        // had not, so the switch lands exactly one frame after the point.
        EXPECT_NE(ids[s.frame - 1], s.id);
        EXPECT_EQ(ids[s.frame], s.id);
        if (s.frame >= 6) {
            EXPECT_LT(times[s.frame - 2], s.pointTime);
        }
        EXPECT_GE(times[s.frame - 1], s.pointTime);
    }
    // Without the looped scroller the end part scrolls once, after 2 s.
    ASSERT_GT(scrollSeconds, 0.0);
    const int32_t reportFrame = frame;
    // Frames from 3920 to the report must match the 2 s wait plus one scroll at 30 frames per
    // second, within 2 frames.
    EXPECT_NEAR(reportFrame - 3920, (2.0 + scrollSeconds) * 30.0, 2);
    // Each part leaves exactly one report section, in order.
    EXPECT_EQ(sectionIds(), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(app->fader()->isHidden());
}

TEST_F(ApplicationStepped, TheStartStateBuildsTheTimeLineOnceAndShowsTheFaderBlack)
{
    ASSERT_TRUE(startApp({"-sound", "0"}));
    stepTo(2);
    EXPECT_EQ(app->timeLine(), nullptr);
    step();
    VelTimeLine* line = app->timeLine();
    ASSERT_NE(line, nullptr);
    // Tags and times are parallel arrays; times are compared as the float literals widened to
    // double, so the stored times must equal those float values exactly.
    const uint32_t tags[] = {1, 13, 2, 10, 3, 14, 8, 4, 15, 9, 5, 13, 10, 6, 15, 8, 7, 14};
    const float times[] = {0.0f,   0.01f,  38.48f, 57.76f, 57.96f,  57.97f,  85.66f, 86.56f,  86.57f,
                           100.7f, 101.2f, 101.21f, 110.32f, 110.52f, 110.53f, 129.62f, 130.52f, 130.53f};
    ASSERT_EQ(line->pointCount(), 18u);
    for (uint32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(line->pointAt(i)->tag, tags[i]) << i;
        EXPECT_EQ(line->pointAt(i)->time, static_cast<double>(times[i])) << i;
    }
    EXPECT_EQ(line->flags(), VelTimeLine::FlagStopWhenFinished) << "built stopped, started with the music";
    EXPECT_EQ(line->listener(), app);
    // The time line is the first updater of the manager selected by false.
    EXPECT_EQ(app->updateManager(false)->indexOfUpdater(line), 0);
    EXPECT_FALSE(app->fader()->isHidden());
    EXPECT_FLOAT_EQ(faderAlpha(), 1.0f);

    // Entering start again must reuse the time line rather than build a second one.
    app->enterActivity(Application::ActivityStart);
    EXPECT_EQ(app->timeLine(), line);
    EXPECT_EQ(line->pointCount(), 18u);
}

TEST_F(ApplicationStepped, TagTableRequestsPartsFadesAndSetsTheFader)
{
    struct Case {
        uint32_t tag;
        int32_t requested;  // 0: no request
        float fadeSeconds;  // 0: no fade
        float fadeFrom;
        int8_t shown;  // -1: fader unchanged
        float alpha;
    };
    // Tags 1 to 7 request activities 4 to 10. Tags 8 to 10 fade from 0 to 1 over 0.9, 0.5 and 0.2
    // s, and 13 to 15 fade from 1 to 0 over the same times. 11 shows the fader at alpha 1, 16
    // hides it at 0, and 0, 12 and 17 change nothing.
    const Case cases[] = {
        {0, 0, 0, 0, -1, 0},      {1, 4, 0, 0, -1, 0},     {2, 5, 0, 0, -1, 0},     {3, 6, 0, 0, -1, 0},
        {4, 7, 0, 0, -1, 0},      {5, 8, 0, 0, -1, 0},     {6, 9, 0, 0, -1, 0},     {7, 10, 0, 0, -1, 0},
        {8, 0, 0.9f, 0, 1, 0.5f}, {9, 0, 0.5f, 0, 1, 0.5f}, {10, 0, 0.2f, 0, 1, 0.5f}, {11, 0, 0, 0, 1, 1.0f},
        {12, 0, 0, 0, -1, 0},     {13, 0, 0.9f, 1, 1, 0.5f}, {14, 0, 0.5f, 1, 1, 0.5f}, {15, 0, 0.2f, 1, 1, 0.5f},
        {16, 0, 0, 0, 0, 0.0f},   {17, 0, 0, 0, -1, 0},
    };
    ASSERT_TRUE(startApp({"-sound", "0"}));
    stepTo(3);
    // Stopped so that only the points sent by hand below fire.
    app->timeLine()->stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A known state: no request, no fades, the fader hidden at 0.5.
        app->requestActivity(0, 0);
        app->updateManager(true)->stopUpdatersOfTarget(14, 0, app->fader());
        // Two zero-length updates after the stop, so that fadesOf sees only the fades this case's
        // tag starts.
        app->updateManager(true)->update(app, 0.0);
        app->updateManager(true)->update(app, 0.0);
        app->fader()->setHidden(1);
        app->fader()->setAlpha(0.5f);

        app->handleMessage(app->timeLine(), VelTimeLine::kMessagePoint, c.tag, nullptr);
        app->updateManager(true)->update(app, 0.0);  // queued fades join

        EXPECT_EQ(app->requestedActivityId(), c.requested);
        if (c.requested != 0) {
            EXPECT_NE(app->options() & VelApplication::OptionLeavePrevious, 0);
        }
        const std::vector<VelColor1FUpdater*> fades = fadesOf(app);
        if (c.fadeSeconds > 0.0f) {
            ASSERT_EQ(fades.size(), 1u);
            EXPECT_FLOAT_EQ(fades[0]->transition()->from(), c.fadeFrom);
            EXPECT_FLOAT_EQ(fades[0]->transition()->to(), 1.0f - c.fadeFrom);
            // Speed is the reciprocal of the fade's length: 0.2 s gives a speed of 5.
            EXPECT_NEAR(1.0f / fades[0]->speed(), c.fadeSeconds, 1e-5f);
        } else {
            EXPECT_TRUE(fades.empty());
        }
        EXPECT_EQ(app->fader()->isHidden(), c.shown == 0 || c.shown == -1);
        // Alpha is checked only where it is certain: left at 0.5 when the fader is untouched, or
        // set at once when there is no fade.
        if (c.shown == -1 || c.fadeSeconds == 0.0f) {
            EXPECT_FLOAT_EQ(faderAlpha(), c.shown == -1 ? 0.5f : c.alpha);
        }
    }
}

TEST_F(ApplicationStepped, FadeInEndsClearAndHiddenFadeOutEndsBlackAndShown)
{
    ASSERT_TRUE(startApp({"-sound", "0"}));
    stepTo(3);
    app->timeLine()->stop();
    for (float seconds : {0.9f, 0.5f, 0.2f}) {
        SCOPED_TRACE(seconds);
        // Allows two frames beyond the fade at 30 per second: 0.5 s gives 15 + 2 = 17 frames.
        const int32_t limit = static_cast<int32_t>(std::ceil(seconds * 30.0f)) + 2;
        app->showFader();
        app->fadeIn(seconds);
        int32_t frames = 0;
        while (!app->fader()->isHidden() && frames <= limit) {
            step();
            ++frames;
        }
        EXPECT_LE(frames, limit);
        EXPECT_TRUE(app->fader()->isHidden());
        EXPECT_FLOAT_EQ(faderAlpha(), 0.0f);

        app->fadeOut(seconds);
        for (int32_t i = 0; i < limit; ++i)
            step();
        EXPECT_FALSE(app->fader()->isHidden());
        EXPECT_FLOAT_EQ(faderAlpha(), 1.0f);
        app->hideFader();
    }
}

TEST_F(ApplicationStepped, EscapeAndReturnSkipToTheReportOrQuitAndNoPartStartsAfter)
{
    struct Case {
        const char* name;
        uint32_t code;
        int32_t keyAfter;
        bool report;
        int32_t next;
        std::vector<uint32_t> sections;
        int32_t runTo;
    };
    // keyAfter is the frame the key is pressed on, and runTo is how far to run on afterwards to
    // prove no part starts. With the report off, either key quits.
    const Case cases[] = {
        {"title, report on", kEscape, 100, true, Application::ActivityReport, {4}, 1300},
        {"title, report on", kReturn, 100, true, Application::ActivityReport, {4}, 200},
        {"title, report off", kEscape, 100, false, Application::ActivityQuit, {}, 0},
        {"title, report off", kReturn, 100, false, Application::ActivityQuit, {}, 0},
        {"time line built, nothing fired", kEscape, 3, true, Application::ActivityReport, {}, 40},
        {"fade-out before the tunnel", kEscape, 1738, true, Application::ActivityReport, {4, 5}, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.code == kEscape ? " escape" : " return"));
        frame = 0;
        ASSERT_TRUE(startApp({"-sound", "0"}, [&](AppPreferences& p) { p.setReportEnabled(c.report); }));
        stepTo(c.keyAfter);
        VelKey k = key(c.code);
        EXPECT_EQ(app->keyDown(&k), 1);
        // A second key before the switch must still report the key as handled.
        EXPECT_EQ(app->keyDown(&k), 1) << "a second key before the switch";
        step();
        EXPECT_EQ(app->currentActivityId(), c.next);
        if (c.next == Application::ActivityQuit) {
            // After quitting, the next step must report the application finished.
            EXPECT_EQ(step(), VelApplication::StepFinished);
        } else {
            EXPECT_EQ(sectionIds(), c.sections);
            EXPECT_TRUE(app->fader()->isHidden());
            EXPECT_FLOAT_EQ(faderAlpha(), 0.0f);
            stepTo(c.runTo);
            EXPECT_EQ(app->currentActivityId(), c.next) << "no part after a skip";
            EXPECT_TRUE(app->fader()->isHidden());
        }
        stopApp();
        AppPreferences::destroy();
    }
}

TEST_F(ApplicationStepped, KeysOnTheReportPageQuitAndOtherKeysAreLeft)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-report"}));
    stepTo(20);
    VelKey other = key('a');
    // Keys other than escape and return are not handled on the report page.
    EXPECT_EQ(app->keyDown(&other), 0);
    EXPECT_EQ(app->keyUp(&other), 0);
    VelKey escape = key(kEscape);
    app->keyDown(&escape);
    step();
    ASSERT_EQ(app->currentActivityId(), Application::ActivityReport);
    EXPECT_EQ(app->keyDown(&escape), 1);
    step();
    EXPECT_EQ(app->currentActivityId(), Application::ActivityQuit);
    // Quitting leaves no current activity.
    EXPECT_EQ(VelActivity::current(), nullptr);
    EXPECT_EQ(step(), VelApplication::StepFinished);
}

TEST_F(ApplicationStepped, ResizeRefitsTheCameraAndTheFaderWithOrWithoutAPart)
{
    ASSERT_TRUE(startApp({"-sound", "0"}));
    struct Size {
        int32_t atFrame;  // 1: no activity is current yet
        float width, height;
        float viewportY, viewportWidth, viewportHeight;
    };
    // 1920×1080 is already 16:9, so there are no bars; on 360×640 the content is 360 × 9/16 =
    // 202.5 high and (640 − 202.5) / 2 = 218.75 from the bottom.
    for (const Size& s : {Size{1, 1920, 1080, 0, 1920, 1080}, Size{10, 800, 600, 75, 800, 450},
                          Size{11, 360, 640, 218.75f, 360, 202.5f}}) {
        SCOPED_TRACE(s.atFrame);
        stepTo(s.atFrame);
        // Only from frame 10 is the title current; at frame 1 the resize happens with no activity
        // at all.
        EXPECT_EQ(app->currentActivityId() == Application::ActivityTitle, s.atFrame >= 10);
        setDisplaySize(s.width, s.height);
        app->displaySizeChanged(640, 360, 1, s.width, s.height, 1);
        EXPECT_FLOAT_EQ(app->camera()->viewportY(), s.viewportY);
        EXPECT_FLOAT_EQ(app->camera()->viewportWidth(), s.viewportWidth);
        EXPECT_FLOAT_EQ(app->camera()->viewportHeight(), s.viewportHeight);
        EXPECT_FLOAT_EQ(app->fader()->width(), s.width);
        EXPECT_FLOAT_EQ(app->fader()->height(), s.height);
    }
}

TEST_F(ApplicationStepped, TheLoopedEndPartRunsUntilAKey)
{
    ASSERT_TRUE(startApp({"-sound", "0"}));
    stepTo(3);
    app->timeLine()->stop();
    // Tag 7 requests activity 10, the end part, which loops its scroll when -noloop is not given.
    app->handleMessage(app->timeLine(), VelTimeLine::kMessagePoint, 7, nullptr);
    // 400 frames at 30 per second is over 13 s, longer than one scroll.
    stepTo(4 + 400);
    EXPECT_EQ(app->currentActivityId(), Application::ActivityEndPart) << "13 s and still running";
    VelKey k = key(kReturn);
    app->keyDown(&k);
    step();
    EXPECT_EQ(app->currentActivityId(), Application::ActivityReport);
}

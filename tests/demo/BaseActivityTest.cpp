/*
 * Checks BaseActivity's static scene and camera helpers, and two protected start-up steps that the
 * Screen subclass makes public. Each scene helper gets a scene with a time line, one without, and
 * null, and must do nothing where a piece is missing. The camera and first-frame tests change
 * process-wide state: the device's display size and the current camera. They reset that state
 * before each case and again at the end.
 */
#include "demo/BaseActivity.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "anim/VelProgress.h"
#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "scene/VelCamera3D.h"
#include "scene/VelScene3D.h"
#include "ui/VelUIView.h"
#include "ui/VelViewFlags.h"

TEST(BaseActivity, FirstFrameIsSetAfterConstruction)
{
    auto activity = VelRef<BaseActivity>::adopt(new BaseActivity());
    EXPECT_EQ(activity->firstFrame, 1);
}

TEST(BaseActivity, SetSceneTimeMovesTheSceneTimeLineAndSkipsWhatIsMissing)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D());
    BaseActivity::setSceneTime(scene.get(), 1.5);  // no time line yet: nothing
    EXPECT_EQ(scene->timeLine(), nullptr);
    BaseActivity::setSceneTime(nullptr, 1.5);

    // Only once a time line exists does the same 1.5 s call reach it, so the position read back is
    // exactly 1.5.
    scene->createTimeLine(1, 0, 10.0f);
    ASSERT_NE(scene->timeLine(), nullptr);
    BaseActivity::setSceneTime(scene.get(), 1.5);
    EXPECT_FLOAT_EQ(scene->timeLine()->position(), 1.5f);
}

TEST(BaseActivity, ResumeSceneClearsReversedAndPaused)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D());
    BaseActivity::resumeScene(scene.get());
    BaseActivity::resumeScene(nullptr);
    scene->createTimeLine(1, 0, 10.0f);
    // Reversed and paused are set together, so a single resume call must clear both.
    scene->timeLine()->playReversed();
    scene->timeLine()->pause();
    BaseActivity::resumeScene(scene.get());
    EXPECT_EQ(scene->timeLine()->isReversed(), 0);
    EXPECT_FALSE(scene->timeLine()->isPaused());
}

TEST(BaseActivity, SceneCamerasGetTheWideLetterboxWithoutFrustums)
{
    VelDevice::instance()->setDisplaySize(640, 480);
    struct Case {
        const char* name;
        void (*apply)(VelCamera3D*);
        bool current;
    };
    // Both helpers must leave the same projection settings on the camera. Only activate also makes
    // the camera current, which the third field records.
    const Case cases[] = {
        {"prepare", BaseActivity::prepareSceneCamera, false},
        {"activate", BaseActivity::activateSceneCamera, true},
    };
    for (const Case& c : cases) {
        // Released first, so a camera left current by the previous case can neither satisfy nor
        // spoil this case's currentCamera check.
        VelCamera::releaseCurrent();
        auto camera = VelRef<VelCamera3D>::adopt(new VelCamera3D(VelCamera3D::kAllFeatures));
        c.apply(camera.get());
        // A null camera must be ignored and leave the settings checked below untouched.
        c.apply(nullptr);
        // 1.7777778 is 16/9, whatever the display's own 4:3 shape.
        EXPECT_FLOAT_EQ(camera->fixedAspect(), 1.7777778f) << c.name;
        EXPECT_TRUE(camera->isAutoFit()) << c.name;
        EXPECT_EQ(camera->flags() & (VelCamera::FlagProjectionFrustum | VelCamera::FlagViewFrustum), 0) << c.name;
        EXPECT_NE(camera->flags() & VelCamera::FlagLookAt, 0) << c.name;
        EXPECT_EQ(VelCamera::currentCamera() == camera.get(), c.current) << c.name;
        // Worked case: the full width of 640 gives a height of 640 / (16/9) = 360. The spare 480 -
        // 360 = 120 rows split 60 above and 60 below, so y is 60.
        if (c.current) {
            // Made current with auto-fit: letterboxed to 16:9 in the display.
            EXPECT_FLOAT_EQ(camera->viewportY(), 60.0f);
            EXPECT_FLOAT_EQ(camera->viewportWidth(), 640.0f);
            EXPECT_FLOAT_EQ(camera->viewportHeight(), 360.0f);
        }
    }
    VelCamera::releaseCurrent();
    // Leaves the shared device at 64 by 64 instead of the 640 by 480 set at the start.
    VelDevice::instance()->setDisplaySize(64, 64);
}

namespace {

// Opens the protected start-up steps to the tests.
class Screen : public BaseActivity {
public:
    using BaseActivity::setUpScreen;
    using BaseActivity::syncSceneOnFirstFrame;
};

}  // namespace

TEST(BaseActivity, ScreensFillTheDisplayAndClearColourAndDepth)
{
    auto screen = VelRef<Screen>::adopt(new Screen());
    // setUpScreen alone must produce a root UI view that fills both directions and a clear mask of
    // colour plus depth.
    screen->setUpScreen();
    auto* root = dynamic_cast<VelUIView*>(screen->rootView());
    ASSERT_NE(root, nullptr);
    const uint32_t fill = VelViewFlags::fillWidth | VelViewFlags::fillHeight;
    EXPECT_EQ(root->flags() & fill, fill);
    EXPECT_EQ(screen->clearMask(), uint32_t(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

TEST(BaseActivity, TheSceneIsPlacedOnTheFirstFrameOnly)
{
    // Without a demo application the music stands at 0 s.
    auto screen = VelRef<Screen>::adopt(new Screen());
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D());
    scene->createTimeLine(1, 0, 10.0f);
    scene->timeLine()->setPosition(4.0f);
    // First call: the time line jumps from 4 s to the music position, 0 here, and firstFrame drops
    // to 0.
    screen->syncSceneOnFirstFrame(scene.get());
    EXPECT_EQ(screen->firstFrame, 0);
    EXPECT_FLOAT_EQ(scene->timeLine()->position(), 0.0f);

    scene->timeLine()->setPosition(4.0f);
    // Second call: firstFrame is already 0, so the 4 s position is left alone.
    screen->syncSceneOnFirstFrame(scene.get());
    EXPECT_FLOAT_EQ(scene->timeLine()->position(), 4.0f);

    auto sceneless = VelRef<Screen>::adopt(new Screen());
    // Even without a scene, the call uses up the first-frame mark.
    sceneless->syncSceneOnFirstFrame(nullptr);
    EXPECT_EQ(sceneless->firstFrame, 0);
}

// The title part on two small scenes made in code: the hooked values,
// starting butterflies, the strips' fades and scrolling (as long as the
// time line shows them, at any frame rate), the variant
// shuffle's timing and the switch to the second scene.

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include "DisplayRates.h"
#include "anim/VelFrameAnim.h"
#include "anim/VelKeyFrameUpdaters.h"
#include "anim/VelProgress.h"
#include "core/VelPropertyMap.h"
#include "demo/ButterflyObject3D.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "demo/TitleSetup.h"
#include "graphics/VelTexture.h"
#include "scene/VelScene3DAction.h"
#include "PartFixture.h"

namespace {

using parttest::addObject;

// Builds two small scenes and runs each through the title's setup. It then registers them and two
// textures as resources and makes a Title current, which starts on the first scene.
class TitleTest : public parttest::PartGLTest {
protected:
    void SetUp() override
    {
        PartGLTest::SetUp();
        // The report is shared, so it is cleared before setup to keep its counts per test.
        Title::report().clear();
        first_ = VelRef<VelScene3D>::adopt(new VelScene3D);
        VelScene3D* s = first_.get();
        parttest::addCamera(s, "camera_1");
        // The first time line must end within the hundred 1/32 s frames, 3.125 s, that
        // toSecondScene and the switch test allow.
        s->createTimeLine(1, 0, 2.0f);
        // The cloud's mesh has as many normals as vertices plus an outline size, so it gets four
        // hull variants.
        auto outlined = parttest::meshOf(4, false);
        outlined->allocVertexNormals(4);
        outlined->ensureProperties();
        outlined->properties()->setFloat("outline_size", 0.05f);
        addObject(s, "cloud", outlined.get());
        // The trunk template reuses the cloud's mesh.
        addObject(s, "butterfly_1_trunk", outlined.get(), new ButterflyObject3D(2));
        addObject(s, "butterfly_1_wing_left", parttest::meshOf(3, false).get(), new ButterflyObject3D(2));
        addObject(s, "butterfly_1_wing_right", parttest::meshOf(3, false).get(), new ButterflyObject3D(2));
        // All five butterflies exist here, with tags 500 to 504.
        for (const char* name : {"butterfly_1", "butterfly_2", "butterfly_3", "butterfly_4", "butterfly_5"})
            addObject(s, name, nullptr, new ButterflyObject3D(2));
        addObject(s, "hand_left", parttest::meshOf(4, false).get());
        Title::setupScene1(s);

        second_ = VelRef<VelScene3D>::adopt(new VelScene3D);
        s = second_.get();
        parttest::addCamera(s, "camera_1");
        s->createTimeLine(1, 0, 10.0f);
        for (const char* name : {"scroll_1", "scroll_2", "scroll_3"})
            addObject(s, name, parttest::meshOf(4, true).get());
        addObject(s, "butterfly_2_trunk", parttest::meshOf(3, false).get());
        addObject(s, "butterfly_2_wing_left", parttest::meshOf(3, false).get());
        addObject(s, "butterfly_2_wing_right", parttest::meshOf(3, false).get());
        // bfly_1_1 starts hidden.
        addObject(s, "bfly_1_1", nullptr, new ButterflyObject3D(3))->hide();
        // This is called from SetUp rather than from a constructor, so a subclass's override runs
        // and its actions exist before setupScene2.
        addActions(s);
        Title::setupScene2(s);

        // The resources are in place before the Title is made, so it can look them up.
        resources_.put(Title::kFirstSceneResource, first_.get());
        resources_.put(Title::kSecondSceneResource, second_.get());
        vignette_ = VelRef<VelTexture>::adopt(new VelTexture);
        scratches_ = VelRef<VelTexture>::adopt(new VelTexture);
        scratches_->setFormatCode(VelTexture::FormatRGBA);
        // The scratch texture gets a 16 × 4 RGBA pixel buffer, while the vignette stays empty.
        scratches_->allocatePixels(16, 4);
        resources_.put(Title::kVignetteTexture, vignette_.get());
        resources_.put(Title::kScratchTexture, scratches_.get());
        part_ = VelRef<Title>::adopt(new Title);
        part_->makeCurrent();
    }
    void TearDown() override
    {
        // The part is released before the base tear-down runs.
        part_.reset();
        PartGLTest::TearDown();
    }
    // Actions of the second scene, before the part hooks into them.
    virtual void addActions(VelScene3D*) {}
    ButterflyObject3D* butterfly(int32_t tag) const
    {
        return dynamic_cast<ButterflyObject3D*>(first_->objectByTag(tag));
    }
    // Message 45 carries an int32 value, with the index in the uint32 slot.
    void send(int32_t index, int32_t v) { part_->handleMessage(nullptr, 45, uint32_t(index), &v); }
    // Message 41 carries one byte, and it is the same code the strip action's updater is built
    // with below.
    void sendHide(int32_t index, int8_t v) { part_->handleMessage(nullptr, 41, uint32_t(index), &v); }
    // Runs frames until the second scene is current.
    void toSecondScene()
    {
        // Runs at most 100 frames, or 3.125 s. A failed assert returns only from this helper, so
        // the caller keeps running.
        for (int i = 0; i < 100 && part_->currentScene() != second_.get(); ++i)
            part_->render(1.0 / 32);
        ASSERT_EQ(part_->currentScene(), second_.get());
    }
    float stripU(int strip) const
    {
        const std::string name = "scroll_" + std::to_string(strip);
        // The u of the first UV in layer 0 shows how far the strip has scrolled.
        return second_->objectByName(name.c_str())->mesh()->textureLayer(0)->uvs()[0].x();
    }

    parttest::FixtureResources resources_;
    VelRef<VelScene3D> first_, second_;
    VelRef<VelTexture> vignette_, scratches_;
    VelRef<Title> part_;
};

TEST_F(TitleTest, StartButterfliesValue)
{
    EXPECT_NE(butterfly(500)->wingUpdater(0), nullptr);  // the lead, at activation
    const uint32_t before = Title::report().misses();
    const struct {
        int32_t index, value;
    } ignored[] = {{300, 0}, {300, 2}, {299, 1}, {50, 1}, {54, 0}};
    // Index 300 with any value other than 1, and the indices 299, 50 and 54, start none of the
    // butterflies.
    for (const auto& c : ignored)
        send(c.index, c.value);
    for (int32_t tag = 501; tag <= 504; ++tag)
        EXPECT_EQ(butterfly(tag)->wingUpdater(0), nullptr) << tag;
    // Index 300 with the value 1 starts butterflies 501 to 504.
    send(300, 1);
    for (int32_t tag = 501; tag <= 504; ++tag)
        EXPECT_NE(butterfly(tag)->wingUpdater(0), nullptr) << tag;
    EXPECT_EQ(Title::report().misses(), before);  // 505 is no miss
}

TEST_F(TitleTest, StartButterfliesByRange)
{
    butterfly(500)->stopAnimations();
    // The arguments are an offset from tag 500 and a count: (0, 1) starts 500 alone, and (1, 4)
    // starts 501 to 504.
    part_->startButterflies(0, 1);
    EXPECT_NE(butterfly(500)->wingUpdater(0), nullptr);
    EXPECT_EQ(butterfly(501)->wingUpdater(0), nullptr);
    part_->startButterflies(1, 4);
    for (int32_t tag = 501; tag <= 504; ++tag)
        EXPECT_NE(butterfly(tag)->wingUpdater(0), nullptr) << tag;
}

TEST_F(TitleTest, SwitchesOnceAFrameAfterTheFirstTimeLineEnds)
{
    int finishedAt = -1;
    for (int frame = 0; frame < 100; ++frame) {
        part_->render(1.0 / 32);
        // On the frame where the time line first reports finished, the first scene is still
        // current; every later frame must show the second scene.
        if (finishedAt < 0 && first_->timeLine()->isFinished()) {
            finishedAt = frame;
            EXPECT_EQ(part_->currentScene(), first_.get());
        } else if (finishedAt >= 0) {
            EXPECT_EQ(part_->currentScene(), second_.get()) << frame;
        }
    }
    ASSERT_GE(finishedAt, 0);
    // The switch also makes the second scene's camera current and starts its time line.
    EXPECT_EQ(VelCamera::currentCamera(), second_->cameraByName("camera_1"));
    EXPECT_GT(second_->timeLine()->position(), 0.0f);
    EXPECT_FALSE(second_->timeLine()->isPaused());
}

TEST_F(TitleTest, StripsFadeAndScroll)
{
    toSecondScene();
    VelObject3D* strip1 = second_->objectByTag(71);
    ASSERT_NE(strip1, nullptr);
    const float u1 = stripU(1), u2 = stripU(2), u3 = stripU(3);
    // The byte 0 shows the strips at indices 51 to 53.
    sendHide(51, 0);
    sendHide(52, 0);
    sendHide(53, 0);
    // Sixteen frames of 1/32 s make 0.5 s. Alpha falls by 1 per second to 0.5, and the strips
    // scroll at 5.4, 4.6 and 3.3 per second, giving 2.7, 2.3 and 1.65.
    for (int i = 0; i < 16; ++i)
        part_->render(1.0 / 32);
    EXPECT_NEAR(strip1->alpha(), 0.5f, 1e-6);
    EXPECT_NEAR(stripU(1) - u1, 2.7f, 1e-4);
    EXPECT_NEAR(stripU(2) - u2, 2.3f, 1e-4);
    EXPECT_NEAR(stripU(3) - u3, 1.65f, 1e-4);

    // Hiding strip 1 drops its scroll mesh, so its u stays where it is.
    sendHide(51, 1);
    EXPECT_EQ(part_->scrollMesh(0), nullptr);
    const float stopped = stripU(1);
    part_->render(1.0 / 32);
    EXPECT_EQ(stripU(1), stopped);

    sendHide(51, 0);
    part_->render(1.0 / 32);
    EXPECT_NEAR(strip1->alpha(), 1.0f - 1.0f / 32, 1e-6);  // the fade starts over
    EXPECT_NEAR(stripU(1) - stopped, 5.4f / 32, 1e-5);      // from where it stood
}

// The first strip shown by its scene's hide action: 1.37 s from 0.5 s and
// 0.8 s from 2.5 s, keys that fall between frames at every rate. Hidden
// keys follow, so the last turn is not the action's end.
class TitleStripTimingTest : public TitleTest, public testing::WithParamInterface<demotest::DisplayRate> {
protected:
    // The strip is shown for 1.37 s plus 0.8 s, 2.17 s in all, so at 5.4 per second it should
    // scroll 11.718.
    static constexpr double kShownSeconds = 1.37 + 0.8;

    void addActions(VelScene3D* s) override
    {
        auto anim = VelRef<VelFrameAnim>::adopt(new VelFrameAnim);
        // Read as durations in order, the keys give: hidden 0.5 s, shown 1.37 s up to 1.87 s,
        // hidden 0.63 s, shown 0.8 s up to 3.3 s, then hidden 2 s. The strip is therefore hidden
        // at 4 s.
        cJSON* json = cJSON_Parse(R"({"frame_anim_keys": [{"time": 500, "uint8_values": 1},
            {"time": 1370, "uint8_values": 0}, {"time": 630, "uint8_values": 1},
            {"time": 800, "uint8_values": 0}, {"time": 2000, "uint8_values": 1}, {"time": 0, "uint8_values": 1}]})");
        ASSERT_EQ(anim->fromJSON(json), 0);
        cJSON_Delete(json);
        // The updater's code 41 matches the code that sendHide sends.
        auto updater = VelRef<VelPoint1UBFrameAnimUpdater>::adopt(new VelPoint1UBFrameAnimUpdater(41));
        updater->setFrameAnim(anim.get());
        updater->addTarget(s->objectByName("scroll_1"));
        auto action = VelRef<VelScene3DAction>::adopt(new VelScene3DAction("scroll_1_action", updater.get()));
        s->addAction(action.get());
    }
};

TEST_P(TitleStripTimingTest, StripRunsAsLongAsItIsShownWhateverTheFrames)
{
    toSecondScene();
    const float u0 = stripU(1);
    // The frame lengths come from the parameter's display rate.
    FrameClock clock = GetParam().clock();
    // Running to 4 s passes both shown spans and ends inside the last hidden span.
    while (second_->timeLine()->position() < 4.0f)
        part_->render(clock.take());
    EXPECT_TRUE(second_->objectByName("scroll_1")->isHidden());
    // Frames that straddle a key must count only their shown part; the 2e-3 tolerance leaves room
    // for float sums.
    EXPECT_NEAR(stripU(1) - u0, 5.4 * kShownSeconds, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Rates, TitleStripTimingTest, testing::ValuesIn(demotest::displayRates()),
                         demotest::displayRateName);

TEST_F(TitleTest, VariantsShuffleAfterAFullTwentiethOfASecond)
{
    const struct {
        double dt;
        int every;
    } cases[] = {{1.0 / 64, 4}, {1.0 / 32, 2}, {0.0625, 1}};
    VelMesh* cloud = first_->objectByName("cloud")->mesh();
    ASSERT_EQ(cloud->childCount(), 4u);
    // At 1/64 s the timer reaches 0.05 s only on the fourth frame, since 3/64 is about 0.047; at
    // 1/32 s it does so on every second frame, and at 0.0625 s on each frame. The timer returns to
    // exactly 0 and drops the overshoot. Eight frames end each case on a shuffle, so the next case
    // also starts at 0.
    for (const auto& c : cases) {
        // The activation's shuffle left the timer at 0.
        ASSERT_EQ(part_->variantTimer(), 0.0);
        for (int frame = 1; frame <= 8; ++frame) {
            part_->render(c.dt);
            const bool shuffled = part_->variantTimer() == 0.0;
            EXPECT_EQ(shuffled, frame % c.every == 0) << c.dt << " frame " << frame;
            int shown = 0;
            for (uint32_t i = 0; i < 4; ++i)
                shown += cloud->child(i)->isVisible() ? 1 : 0;
            // Exactly one of the four variants is visible after every frame.
            EXPECT_EQ(shown, 1);
        }
    }
}

TEST_F(TitleTest, DrawsWithoutGLErrorsAndRestoresState)
{
    // After each frame the depth test, depth writes, smooth shading, the modelview mode and an
    // empty matrix stack must all be back, even though the hand draws without depth.
    for (int i = 0; i < 20; ++i) {
        part_->render(1.0 / 30);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_TRUE(writes);
        GLint shade = 0, mode = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(shade, GL_SMOOTH);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
    }
}

}  // namespace

namespace {

TEST_F(TitleTest, SceneWithoutCameraDrawsOnlyTheClearColour)
{
    auto bare = VelRef<VelScene3D>::adopt(new VelScene3D);
    addObject(bare.get(), "paper", parttest::meshOf(4, false).get());
    // Without a camera, the part reports "no camera 0" once. The following frames must still leave
    // no GL error and an empty matrix stack.
    part_->setScene(bare.get());
    EXPECT_EQ(part_->camera(), nullptr);
    EXPECT_EQ(Title::report().reported().count("no camera 0"), 1u);
    for (int i = 0; i < 5; ++i)
        part_->render(1.0 / 30);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
}

}  // namespace

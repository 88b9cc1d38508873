// The highways part on a small scene made in code: road and sign
// arithmetic, the wheels' speed, the intro, the sign sprite, and a
// scene that lacks the backdrop.

#include <gtest/gtest.h>

#include <cmath>

#include "anim/VelPointUpdaters.h"
#include "demo/Highways.h"
#include "demo/HighwaysSceneDelegate.h"
#include "demo/SetupReport.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "PartFixture.h"
#include "scene/VelSprite2D.h"

namespace {

using parttest::addObject;

// Fixture that builds a scene in code with the object names the highways part looks up, registers
// it and a sign texture as resources, and starts the part on demand through start().
class HighwaysTest : public parttest::PartGLTest {
protected:
    void SetUp() override
    {
        PartGLTest::SetUp();
        // Cleared first so the report holds only what this test's setupScene call adds;
        // NoBackdropNoIntro counts exactly one entry in it.
        Highways::report().clear();
        scene_ = VelRef<VelScene3D>::adopt(new VelScene3D);
        VelScene3D* s = scene_.get();
        parttest::addCamera(s, "camera_1");
        addObject(s, "highway_1", parttest::meshOf(4, true).get());
        // At z 30 the road sign starts just under the 33 wrap point that SignWrapsAbove33
        // exercises.
        addObject(s, "road_sign", parttest::meshOf(4, false).get())->setPositionXYZ(0, 0, 30);
        addObject(s, "dodge_1", parttest::meshOf(4, false).get())->setPositionXYZ(0, 0, -5);
        addObject(s, "dodge_1_wheels_front", parttest::meshOf(4, false).get());
        addObject(s, "dodge_1_wheels_back", parttest::meshOf(4, false).get());
        addObject(s, "dodge_1_shadow", parttest::meshOf(4, false).get());
        addObject(s, "dodge_1_light", parttest::meshOf(4, false).get());
        auto hole = parttest::meshOf(4, false);
        addObject(s, "backdrop_hole", hole.get());
        addObject(s, "backdrop_fill", parttest::meshOf(4, false).get());
        addObject(s, "background_flares_1", parttest::meshOf(5, false).get());
        addObject(s, "background_flares_2", parttest::meshOf(3, false).get());
        resources_.put(Highways::kSceneResource, s);
        auto sign = VelRef<VelTexture>::adopt(new VelTexture);
        resources_.put(Highways::kSignTexture, sign.get());
        sign_ = sign;
    }
    void TearDown() override
    {
        // The part is released before PartGLTest::TearDown runs, not after it.
        part_.reset();
        PartGLTest::TearDown();
    }
    Highways* start(bool withBackdrop = true)
    {
        // Removed before setupScene so setup sees the scene without it; with it gone no intro is
        // built (see NoBackdropNoIntro).
        if (!withBackdrop)
            scene_->removeObject(scene_->objectByName("backdrop_fill"));
        // setupScene runs on the scene before the part is constructed and made current.
        Highways::setupScene(scene_.get());
        part_ = VelRef<Highways>::adopt(new Highways);
        part_->makeCurrent();
        return part_.get();
    }
    // The v coordinate of the first UV of texture layer 0 on the highway mesh; the scroll test
    // compares it before and after a run of frames.
    float roadV() const { return part_->highwayMesh()->textureLayer(0)->uvs()[0].y(); }
    // Sends message 44 with the index as the argument and a pointer to a stack float, so the part
    // must read the value during the call.
    void sendFloat(int32_t index, float v) { part_->handleMessage(nullptr, 44, uint32_t(index), &v); }

    parttest::FixtureResources resources_;
    VelRef<VelScene3D> scene_;
    VelRef<VelTexture> sign_;
    VelRef<Highways> part_;
};

TEST_F(HighwaysTest, RoadAndSignFollowTheUVSpeed)
{
    // Each case gives the UV speed sent, the change of the road's v after one second, and the
    // sign's z plus 70. For uv 1 the sign goes from -40 to -40 + 32.75 = -7.25, which is 30 +
    // 32.75 - 70; a negative speed leaves road and sign still, like 0.
    const struct {
        float uv;
        float roadDelta;
        float signZ;
    } cases[] = {{1, 1.0f, 30 + 32.75f}, {2, 2.0f, 30 + 2 * 32.75f}, {0, 0, 30}, {-1, 0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uv);
        // TearDown then SetUp gives each case a fresh scene and part; on the first pass it
        // replaces the fixture gtest already set up.
        TearDown();
        SetUp();
        Highways* h = start();
        sendFloat(Highways::kUVSpeedIndex, c.uv);
        EXPECT_EQ(h->uvSpeed(), c.uv);
        // Starting at -40 keeps the sign below the wrap point for the whole second: even at speed
        // 2 it only reaches -40 + 65.5 = 25.5.
        h->roadSign()->setPositionZ(-40);
        const float v0 = roadV();
        // 64 frames of 1/64 s make exactly one second, so the deltas equal the per-second rates.
        frames(h, 64, 1.0 / 64);
        EXPECT_NEAR(roadV() - v0, c.roadDelta, 1e-5);
        EXPECT_NEAR(h->roadSign()->positionZ(), c.signZ - 70, 1e-4);
    }
}

TEST_F(HighwaysTest, SignWrapsAbove33)
{
    // From z 0, half a second gives 0.5 × 32.75 = 16.375, the rate the scroll test sees at UV
    // speed 1; from 30 a quarter second passes 33 and the sign lands on -97.
    const struct {
        float z;
        double dt;
        float want;
    } cases[] = {{30, 0.25, -97}, {0, 0.5, 16.375f}};
    Highways* h = start();
    for (const auto& c : cases) {
        h->roadSign()->setPositionZ(c.z);
        h->render(c.dt);
        EXPECT_EQ(h->roadSign()->positionZ(), c.want);
    }
}

TEST_F(HighwaysTest, WheelSpeedFactorTurnsTheWheels)
{
    Highways* h = start();
    // A factor of 0.5 gives an updater speed of 500, a thousand times the factor.
    sendFloat(Highways::kWheelSpeedIndex, 0.5f);
    EXPECT_EQ(h->wheelUpdater()->speed(), 500.0f);
    // 8 frames of 1/32 s are 0.25 s; at 500 per second the children tagged 445 and 446 both turn
    // by -125 around x.
    frames(h, 8, 1.0 / 32);
    VelObject3D* car = scene_->objectByName("dodge_1");
    EXPECT_NEAR(car->childByTag(445)->rotationX(), -125.0f, 1e-3);
    EXPECT_NEAR(car->childByTag(446)->rotationX(), -125.0f, 1e-3);
}

TEST_F(HighwaysTest, IntroMovesTheBackdropAwayOnce)
{
    Highways* h = start();
    ASSERT_NE(h->introObject(), nullptr);
    ASSERT_NE(h->introCamera(), nullptr);
    EXPECT_EQ(scene_->objectByTag(443), nullptr);  // drawn by the intro only
    // After 0.5 s the red channel has dropped by 0.5 / 0.85, a fade that runs over 0.85 s.
    frames(h, 32, 1.0 / 64);
    ASSERT_NE(h->introObject()->color(), nullptr);
    EXPECT_NEAR(h->introObject()->color()->red(), 1 - 0.5 / 0.85, 1e-5);
    frames(h, 16, 1.0 / 64);
    const VelPoint3F* p = h->introObject()->position();
    // Expected position after 48 frames, 0.75 s into the intro.
    EXPECT_NEAR(p->x(), -1.8234375, 1e-5);
    EXPECT_NEAR(p->y(), -0.11625, 1e-5);
    EXPECT_NEAR(p->z(), 2.295, 1e-5);
    // Brings the total just past 1.6 s (102.4 frames at 1/64 s), after which the intro object and
    // camera are dropped.
    frames(h, 1.6 * 64 - 48 + 1, 1.0 / 64);
    EXPECT_EQ(h->introObject(), nullptr);
    EXPECT_EQ(h->introCamera(), nullptr);
    EXPECT_EQ(h->introFinishedCount(), 1);
    // Ten more frames must not finish the intro a second time, and camera_1 is current again
    // afterwards.
    frames(h, 10, 1.0 / 64);
    EXPECT_EQ(h->introFinishedCount(), 1);
    EXPECT_EQ(VelCamera::currentCamera(), scene_->cameraByName("camera_1"));
}

TEST_F(HighwaysTest, NoBackdropNoIntro)
{
    Highways* h = start(false);
    EXPECT_EQ(h->introObject(), nullptr);
    EXPECT_EQ(h->introCamera(), nullptr);
    // Setup reports the missing tag exactly once instead of failing, and the frames that follow
    // raise no GL error.
    EXPECT_EQ(Highways::report().reported().count("no object tagged 443"), 1u);
    frames(h, 10, 1.0 / 60);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HighwaysTest, SignSpriteWaitsSlidesAndHides)
{
    Highways* h = start();
    VelSprite2D* s = h->signSprite();
    ASSERT_NE(s, nullptr);
    // t is exact because 1/64 is a binary fraction, so t == 2.25 hits exactly one frame; between
    // 1.5 and 3 s only that frame is checked, and the hidden checks resume one frame after 3 s.
    for (int frame = 1; frame <= 4 * 64; ++frame) {
        h->render(1.0 / 64);
        const double t = frame / 64.0;
        if (t < 1.5) {
            ASSERT_TRUE(s->isHidden()) << t;
        } else if (t == 2.25) {
            EXPECT_FALSE(s->isHidden());
            EXPECT_NEAR(s->positionX(), 0.96f, 0.22f / 96 + 1e-5);
            EXPECT_NEAR(s->positionY(), 0.04f, 0.22f / 96 + 1e-5);
        } else if (t >= 3.0 + 1.0 / 64) {
            ASSERT_TRUE(s->isHidden()) << t;
        }
    }
}

}  // namespace

// The scream part on a small scene: its butterfly, the wrap modes, the
// sky's drift with real time, and a scene without its sky.

#include <gtest/gtest.h>

#include "anim/VelProgress.h"
#include "demo/ButterflyObject3D.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "PartFixture.h"

namespace {

using parttest::addObject;

// Fixture with a scene holding a camera, a timeline, "sky" and "background" meshes, a butterfly
// object "butterfly_1" and a plain "butterfly_2", three butterfly meshes, and the scene itself
// registered as resources.
class ScreamTest : public parttest::PartGLTest {
protected:
    void SetUp() override
    {
        PartGLTest::SetUp();
        // Clears the shared report so that misses counted by earlier tests don't affect this
        // test's counts.
        Scream::report().clear();
        scene_ = VelRef<VelScene3D>::adopt(new VelScene3D);
        parttest::addCamera(scene_.get(), "camera_1");
        scene_->createTimeLine(1, 0, 10.0f);
        addObject(scene_.get(), "sky", parttest::meshOf(4, true).get());
        addObject(scene_.get(), "background", parttest::meshOf(4, true).get());
        addObject(scene_.get(), "butterfly_1", nullptr, new ButterflyObject3D(3));
        addObject(scene_.get(), "butterfly_2", nullptr);
        // Registers meshes of sizes 3, 4 and 5 under consecutive keys from kButterflyMeshes; the
        // first test expects them on the body and on children 11 and 12, in that order.
        for (uint32_t i = 0; i < 3; ++i) {
            meshes_[i] = parttest::meshOf(3 + i, false);
            resources_.put(Scream::kButterflyMeshes + i, meshes_[i].get());
        }
        resources_.put(Scream::kSceneResource, scene_.get());
    }
    void TearDown() override
    {
        part_.reset();
        PartGLTest::TearDown();
    }
    // Tests may edit the scene before calling this, as the missing-sky test does, because
    // setupScene runs only here, before the part is built.
    Scream* start()
    {
        Scream::setupScene(scene_.get());
        part_ = VelRef<Scream>::adopt(new Scream);
        part_->makeCurrent();
        return part_.get();
    }

    parttest::FixtureResources resources_;
    VelRef<VelScene3D> scene_;
    VelRef<VelMesh> meshes_[3];
    VelRef<Scream> part_;
};

TEST_F(ScreamTest, ButterflyAndWrapModesAsSetUp)
{
    Scream* s = start();
    EXPECT_EQ(Scream::report().misses(), 0u);
    auto* b = dynamic_cast<ButterflyObject3D*>(scene_->objectByTag(900));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mesh(), meshes_[0].get());
    EXPECT_EQ(b->childByTag(11)->mesh(), meshes_[1].get());
    EXPECT_EQ(b->childByTag(12)->mesh(), meshes_[2].get());
    EXPECT_EQ(b->scaleX(), 2.0f);
    EXPECT_EQ(b->flightBlock(), nullptr);
    EXPECT_EQ(b->flightLeg(), nullptr);
    EXPECT_NE(b->wingUpdater(0), nullptr);
    // Only the object created as a ButterflyObject3D is one, so "butterfly_2" must not be.
    EXPECT_EQ(dynamic_cast<ButterflyObject3D*>(scene_->objectByName("butterfly_2")), nullptr);
    for (const char* name : {"background", "sky"}) {
        VelMeshTextureLayer* layer = scene_->objectByName(name)->mesh()->textureLayer(0);
        EXPECT_EQ(layer->wrapMode(0), 0) << name;
        EXPECT_EQ(layer->wrapMode(1), 1) << name;
    }
    EXPECT_EQ(s->skyMesh(), scene_->objectByName("sky")->mesh());
}

TEST_F(ScreamTest, SkyDriftsWithRealTimeEvenWhenPaused)
{
    Scream* s = start();
    const float u0 = s->skyMesh()->textureLayer(0)->uvs()[1].x();
    scene_->timeLine()->setPaused(true);
    // 64 steps of 1/64 s add up to one second of real time while the timeline is paused, so the
    // sky should drift by 0.04 in u.
    for (int i = 0; i < 64; ++i)
        s->render(1.0 / 64);
    EXPECT_NEAR(s->skyMesh()->textureLayer(0)->uvs()[1].x(), u0 - 0.04f, 1e-6);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ScreamTest, MissingSkyIsReportedOnceAndTheRestRuns)
{
    scene_->removeObject(scene_->objectByName("sky"));
    Scream* s = start();
    // Thirty frames are rendered, yet the missing sky must be counted once, not once per frame.
    for (int i = 0; i < 30; ++i)
        s->render(1.0 / 30);
    EXPECT_EQ(Scream::report().misses(), 1u);
    EXPECT_EQ(Scream::report().reported().count("no object \"sky\""), 1u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

/*
 * Tests the Greetings demo part on a scene parsed from JSON text. The fixture loads sceneText
 * through a GreetingsSceneDelegate and gives the image and its reflection a shared picture mesh.
 * It then registers three butterfly meshes, runs Greetings::setupScene, registers the scene and
 * kGreetings + 1 greeting textures as resources, and starts the part. Tests then advance it frame
 * by frame with step. A ProbeObject named "room" records the face flags and the mirror's hidden
 * state on each update, so the two render passes can be told apart. The tests cover the torn image
 * mesh, greeting timing, the report when the action is missing, the title and camera, face
 * swapping, and butterfly setup.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/ButterflyObject3D.h"
#include "demo/Greetings.h"
#include "demo/GreetingsSceneDelegate.h"
#include "demo/GreetzImageMesh.h"
#include "demo/PartTestSupport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelSprite2D.h"

namespace {

// Records the face visibility and what the mirror looked like at each of
// its updates.
class ProbeObject : public VelObject3D {
public:
    // One record per updateWithParent call on the probe.
    struct Seen {
        bool front, back, mirrorHidden;
    };
    int updateWithParent(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue,
                         float dt) override
    {
        // The flags are sampled before the base update runs, so they show what was set for this
        // pass. With no mirror attached, mirrorHidden is recorded as false.
        seen.push_back({isFrontVisible(), isBackVisible(), mirror && mirror->isHidden() != 0});
        return VelObject3D::updateWithParent(sender, lights, queue, dt);
    }
    std::vector<Seen> seen;
    // Set by load to the scene's "mirror" object.
    VelObject3D* mirror = nullptr;
};

// The greetings action starts at 2.0 s with keys totalling 17.5 s (2.5 s a
// greeting); keyTime 0 gives T = 0.
std::string sceneText(bool withAction, int keyTime = 2500)
{
    std::string keys;
    // Eight keys carry int32 values 0 to 7. The first seven take keyTime and the last takes 0, so
    // keyTime 2500 gives keys like {"time": 2500, "int32_values": 0} and ends with {"time": 0,
    // "int32_values": 7}.
    for (int i = 0; i < 8; ++i)
        keys += std::string(i ? "," : "") + "{\"time\": " + std::to_string(i < 7 ? keyTime : 0) +
                ", \"int32_values\": " + std::to_string(i) + "}";
    // The action drives the greetz_time property, names "greetings" as its listener and starts at
    // 2000 ms.
    const std::string action = R"({"type": "property_int32", "name": "greetz_time", "start_time": 2000,
        "listeners": [{"name": "greetings"}], "frame_anim": {"frame_anim_keys": [)" + keys + "]}}";
    // withAction false leaves the actions array empty, which is the case
    // WithoutTheActionNothingIsScheduled checks.
    return R"({"name": "greetings", "time": 30000, "loops": 1,
        "cameras": [{"name": "camera_1", "position": [0, 0, 5], "fov_y": 20, "near_clip_plane": 0.1,
                     "far_clip_plane": 40}],
        "objects": [{"name": "image"}, {"name": "image_ref"}, {"name": "mirror"}, {"name": "mirror_wall"},
                    {"name": "graffiti_1"}, {"name": "drawing_on_mirror"}, {"name": "butterfly_1"},
                    {"name": "butterfly_2"}, {"name": "butterfly_3"}, {"name": "butterfly_4"}],
        "actions": [)" + (withAction ? action : std::string()) + "]}";
}

// The picture's 17 x 4 grid of coordinates.
VelRef<VelMesh> pictureMesh()
{
    // Vertex k lies in column k % 4 and row k / 4, with v = row / 16. For example, k 9 gives u 0.0
    // and v 0.125. Positions repeat the UVs with z 0. This is the same layout that the row-table
    // test accepts as the data set grid.
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(68);
    mesh->allocTriangles(1);
    mesh->triangles()[0].set(0, 1, 5);
    mesh->allocTextureLayers(1);
    VelMeshTextureLayer* layer = mesh->textureLayer(0);
    layer->allocUVs(68);
    const float columns[4] = {-0.1f, 0.0f, 1.0f, 1.1f};
    for (uint32_t k = 0; k < 68; ++k) {
        layer->uvs()[k].set(columns[k % 4], float(k / 4) / 16.0f);
        mesh->vertices()[k].set(columns[k % 4], float(k / 4) / 16.0f, 0.0f);
    }
    // This one texture slot is the one that shownTexture reads through texture(0).
    mesh->allocTextures(1);
    return mesh;
}

class GreetingsPart : public veltest::PartTest {
protected:
    // A failed ASSERT here returns only from load, not from the calling test.
    void load(bool withAction = true, int keyTime = 2500)
    {
        scene_ = VelRef<VelScene3D>::adopt(new VelScene3D);
        GreetingsSceneDelegate delegate;
        scene_->setDelegate(&delegate);
        cJSON* json = cJSON_Parse(sceneText(withAction, keyTime).c_str());
        ASSERT_NE(json, nullptr);
        ASSERT_EQ(scene_->fromJSON(json), 0);
        cJSON_Delete(json);
        // The delegate is a local object, so it is detached before load returns.
        scene_->setDelegate(nullptr);
        // The meshes go to consecutive resource ids, and the butterfly test later compares the
        // scaled copies against them in this order.
        for (uint32_t k = 0; k < 3; ++k) {
            butterflyMeshes_[k] = veltest::makeQuad(1.0f, false);
            resources_->put(Greetings::ResourceButterflyMeshes + k, butterflyMeshes_[k].get());
        }
        picture_ = pictureMesh();
        // Both objects get the same picture mesh here, and SetupTearsOnlyTheImage checks that
        // setup replaces only the one on "image".
        scene_->objectByName("image")->setMesh(picture_.get());
        scene_->objectByName("image_ref")->setMesh(picture_.get());
        // The probe joins the scene before setup and start, so it takes part in every update that
        // the tests step through.
        probe_ = VelRef<ProbeObject>::adopt(new ProbeObject);
        probe_->setName("room");
        probe_->mirror = scene_->objectByName("mirror");
        scene_->addObject(probe_.get());
        Greetings::setupScene(scene_.get());
        resources_->put(Greetings::ResourceScene, scene_.get());
        // The condition i <= kGreetings registers kGreetings + 1 textures, and textures_[i] is the
        // one expected while greeting i is shown.
        for (uint32_t i = 0; i <= Greetings::kGreetings; ++i) {
            textures_.push_back(VelRef<VelTexture>::adopt(new VelTexture));
            resources_->put(Greetings::ResourceFirstGreeting + i, textures_.back().get());
        }
        part_ = VelRef<Greetings>::adopt(new Greetings);
        start(part_.get());
    }
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        part_.reset();
        veltest::PartTest::TearDown();
    }
    // The frame count of t seconds after activation.
    static int frames(double seconds) { return int(seconds * 30.0 + 0.5); }
    // Only the red channel is read, and it is used as the object's grey level.
    float grey(const char* name) { return scene_->objectByName(name)->color()->red(); }
    // After setup, this is slot 0 of the torn mesh on the object tagged kTagImage.
    VelTexture* shownTexture() { return scene_->objectByTag(Greetings::kTagImage)->mesh()->texture(0); }

    VelRef<VelScene3D> scene_;
    VelRef<VelMesh> picture_;
    VelRef<ProbeObject> probe_;
    VelRef<VelMesh> butterflyMeshes_[3];
    std::vector<VelRef<VelTexture>> textures_;
    VelRef<Greetings> part_;
};

TEST_F(GreetingsPart, SetupTearsOnlyTheImage)
{
    load();
    VelObject3D* image = scene_->objectByTag(Greetings::kTagImage);
    ASSERT_NE(image, nullptr);
    auto* torn = dynamic_cast<GreetzImageMesh*>(image->mesh());
    ASSERT_NE(torn, nullptr);
    // A row table exists because pictureMesh lays out the 17 x 4 grid that GreetzImageMesh
    // recognises.
    EXPECT_TRUE(torn->hasRowTable());
    EXPECT_EQ(scene_->objectByName("image_ref")->mesh(), picture_.get());
    EXPECT_TRUE(scene_->objectByName("graffiti_1")->isDepthWriteDisabled());
}

TEST_F(GreetingsPart, GreetingsFollowTheActionFromActivation)
{
    load();
    // at holds the frames stepped so far. Each stepTo advances by the difference of rounded frame
    // counts, so rounding never adds up. For example, stepTo(1.9) steps 57 frames.
    int at = 0;
    auto stepTo = [&](double seconds) {
        step(part_.get(), frames(seconds) - at);
        at = frames(seconds);
    };
    stepTo(1.9);
    EXPECT_EQ(shownTexture(), nullptr);
    EXPECT_EQ(grey("image"), 0.0f);
    EXPECT_EQ(grey("image_ref"), 0.0f);
    for (uint32_t i = 0; i < Greetings::kGreetings; ++i) {
        // Each greeting's start, 2.0 + 2.5 i s, is probed 0.1 s before and 0.1 s after. For
        // greeting 3 (i 2) that means 6.9 s and 7.1 s, which are frames 207 and 213.
        stepTo(2.0 + 2.5 * i - 0.1);
        if (i > 0) {
            EXPECT_EQ(shownTexture(), textures_[i - 1].get()) << "before greeting " << i + 1;
        }
        stepTo(2.0 + 2.5 * i + 0.1);
        EXPECT_EQ(shownTexture(), textures_[i].get()) << "greeting " << i + 1;
        // The reflection's mesh shares the slot.
        EXPECT_EQ(scene_->objectByName("image_ref")->mesh()->texture(0), textures_[i].get());
        if (i == 0) {
            // Half a second after the first greeting, plus one frame, the image should be nearly
            // white.
            stepTo(2.5 + 1.0 / 30.0);
            EXPECT_GT(grey("image"), 0.9f);
        }
    }
    // At 22 s the keys ended long ago (2.0 + 17.5 = 19.5 s), and textures_[6] is still shown.
    stepTo(22.0);
    EXPECT_EQ(shownTexture(), textures_[6].get());
}

TEST_F(GreetingsPart, NoKeyTimeShowsTheLastGreetingAtTheStart)
{
    // With keyTime 0 every key sits at time 0, so by 2.1 s the action is past all of them.
    load(true, 0);
    step(part_.get(), frames(2.1));
    EXPECT_EQ(shownTexture(), textures_[6].get());
}

TEST_F(GreetingsPart, WithoutTheActionNothingIsScheduled)
{
    load(false);
    // reported() is compared as a set, so this must be the only line reported.
    EXPECT_EQ(Greetings::report().reported(),
              std::set<std::string>{"no action \"greetz_time\": no greetings scheduled"});
    step(part_.get(), frames(5.0));
    EXPECT_EQ(shownTexture(), nullptr);
    EXPECT_EQ(grey("image"), 0.0f);
    EXPECT_TRUE(part_->titleSprite()->isHidden());
}

TEST_F(GreetingsPart, TitleBlinksAndTheCameraZooms)
{
    load();
    VelCamera3D* camera = scene_->cameraByName("camera_1");
    step(part_.get(), 1);
    // After one frame the field of view is still far wider than its resting 20.
    EXPECT_GT(camera->fovY(), 100.0f);
    // The zoom reaches 0.4 x 20 within a frame of 0.5 s, then settles at 20.
    step(part_.get(), frames(0.5) - 3);
    float closest = 1e9f;
    for (int i = 0; i < 3; ++i) {
        step(part_.get(), 1);
        closest = std::min(closest, std::fabs(camera->fovY() - 8.0f));
    }
    EXPECT_LT(closest, 1e-3f);
    // frames(0.7) is 21 and frames(0.5) is 15, so this takes frame 16 on to frame 21.
    step(part_.get(), frames(0.7) - frames(0.5) - 1);
    EXPECT_NEAR(camera->fovY(), 20.0f, 1e-3f);

    VelSprite2D* title = part_->titleSprite();
    ASSERT_NE(title, nullptr);
    // frames(1.55) is 47, so this steps 26 frames from frame 21.
    step(part_.get(), frames(1.55) - frames(0.7));
    EXPECT_TRUE(title->isHidden());
    float maxRed = 0, maxGreen = 0, maxBlue = 0;
    int shown = 0;
    // This covers frames 47 to 73 and ends at frame 74 (2.45 s). The title must be visible with a
    // colour for at least 21 of those frames, reach red and green above 0.6 with no blue, and be
    // hidden at the end.
    for (int f = frames(1.55); f < frames(2.45); ++f) {
        step(part_.get(), 1);
        // A frame with no colour array does not count as shown.
        if (!title->isHidden() && title->colorAt(0)) {
            ++shown;
            maxRed = std::max(maxRed, title->colorAt(0)[0]);
            maxGreen = std::max(maxGreen, title->colorAt(0)[1]);
            maxBlue = std::max(maxBlue, title->colorAt(0)[2]);
        }
    }
    EXPECT_GE(shown, frames(0.7));
    EXPECT_GT(maxRed, 0.6f);
    EXPECT_GT(maxGreen, 0.6f);
    EXPECT_EQ(maxBlue, 0.0f);
    EXPECT_TRUE(title->isHidden());
}

TEST_F(GreetingsPart, TwoPassesSwapTheFacesAndHideTheMirror)
{
    load();
    // The records made during start are dropped, so only the next three frames count.
    probe_->seen.clear();
    step(part_.get(), 3);
    // Each frame updates the room twice. The first pass shows back faces with the mirror hidden,
    // and the second shows front faces with the mirror shown.
    ASSERT_EQ(probe_->seen.size(), 6u);
    for (size_t i = 0; i < 6; i += 2) {
        EXPECT_FALSE(probe_->seen[i].front);
        EXPECT_TRUE(probe_->seen[i].back);
        EXPECT_TRUE(probe_->seen[i].mirrorHidden);
        EXPECT_TRUE(probe_->seen[i + 1].front);
        EXPECT_FALSE(probe_->seen[i + 1].back);
        EXPECT_FALSE(probe_->seen[i + 1].mirrorHidden);
    }
    VelObject3D* image = scene_->objectByTag(Greetings::kTagImage);
    // After the frame, the image is left showing front faces only.
    EXPECT_TRUE(image->isFrontVisible());
    EXPECT_FALSE(image->isBackVisible());
}

TEST_F(GreetingsPart, ButterfliesGetEnlargedMeshesAndStartFlying)
{
    load();
    std::vector<float> durations;
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* b = dynamic_cast<ButterflyObject3D*>(scene_->objectByTag(Greetings::kTagFirstButterfly + i));
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->name(), ("butterfly_" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(b->butterflyFlags(), 0);
        // The body and the children tagged 11 and 12 correspond to butterflyMeshes_[0], [1] and
        // [2], in that order.
        VelMesh* parts[3] = {b->mesh(), b->childByTag(11)->mesh(), b->childByTag(12)->mesh()};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(parts[k], nullptr);
            EXPECT_NE(parts[k], butterflyMeshes_[k].get());
            // Each part is a new mesh scaled by 2.4. For example, vertex 1's y equals 2.4 times
            // the same y in the registered quad.
            EXPECT_FLOAT_EQ(parts[k]->vertices()[1].y(), 2.4f * butterflyMeshes_[k]->vertices()[1].y());
        }
        ASSERT_NE(b->flapBlock(), nullptr);
        EXPECT_EQ(b->flapBlock()->propertyCode, VelObject3D::PropertyRotationY);
        // The flap duration is drawn from a range, so it must fall between 0.09 and 0.12 s.
        EXPECT_GE(b->flapBlock()->duration, 0.09f);
        EXPECT_LE(b->flapBlock()->duration, 0.12f);
        EXPECT_EQ(b->flapBlock()->toValue, -75.0f);
        ASSERT_NE(b->flightBlock(), nullptr);
        EXPECT_GE(b->flightBlock()->radius, 0.09f);
        EXPECT_LE(b->flightBlock()->radius, 0.1f);
        durations.push_back(b->flapBlock()->duration);
        EXPECT_NE(b->wingUpdater(0), nullptr);
        EXPECT_NE(b->wingUpdater(1), nullptr);
        EXPECT_NE(b->flightLeg(), nullptr);
    }
    // Each butterfly draws its own flap speed.
    EXPECT_NE(durations[0], durations[1]);
    // Setup must not have reported any missing piece.
    EXPECT_EQ(Greetings::report().misses(), 0u);
}

}  // namespace

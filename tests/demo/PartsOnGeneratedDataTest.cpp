/*
 * Runs the tunnel, credits and greetings parts on the generated data through the real
 * ResourcesManager, with each part's resource group acquired as the preload acquires it, then
 * checks what each part built and a few rendered pixels. The fixture swaps in its own data
 * directory and shared resource manager in SetUp and undoes both in TearDown in reverse order.
 * Strict SetupReport mode is on for each test, and run turns every line any part report holds into
 * a separate failure.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <string>

#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelMesh.h"
#include "demo/Credits.h"
#include "demo/CreditsRadialObject3D.h"
#include "demo/CreditsRadialObjectMesh.h"
#include "demo/Greetings.h"
#include "demo/GreetzImageMesh.h"
#include "demo/PartTestSupport.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "math/VelColor4F.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelCamera.h"
#include "scene/VelScene3D.h"

namespace {

// The real resource manager over the generated data, the part's group taken
// as the preload takes it, warnings in strict mode.
class GeneratedPart : public veltest::PartTest {
protected:
    // The old data directory is saved so TearDown can restore it. The shared manager pointer stays
    // null while the new manager is built and loads its list, and is set only once
    // loadResourceList has returned 0.
    void SetUp() override
    {
        veltest::PartTest::SetUp();
        savedDataDirectory_ = dataDirectory;
        setDataDirectory(WINGDRIFT_DATA_PARENT);
        registerResourceTypes();
        sharedResourceManager = nullptr;
        manager_ = std::make_unique<ResourcesManager>();
        ASSERT_EQ(manager_->loadResourceList(), 0);
        sharedResourceManager = manager_.get();
        SetupReport::setStrict(true);
    }
    // Order matters here: the current activity is cleared before the part is released, and the
    // part before its group, which it may still use. The shared pointer is nulled before the
    // manager is destroyed, so nothing can reach a deleted manager.
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        part_.reset();
        if (group_)
            manager_->releaseResourceList(group_);
        SetupReport::setStrict(false);
        sharedResourceManager = nullptr;
        manager_.reset();
        dataDirectory = savedDataDirectory_;
        veltest::PartTest::TearDown();
    }
    // The group is kept in group_ so that TearDown releases it even when an assertion ends the
    // test early.
    template <typename Part>
    Part* run(int32_t activity, int frames)
    {
        group_ = Application::resourceGroupOfActivity(activity);
        // The texture share mode is 1 only while the group is acquired and is then put back, so
        // loads outside this step use the previous mode.
        const uint8_t mode = defaultTextureShareMode;
        defaultTextureShareMode = 1;
        manager_->acquireResourceList(group_);
        defaultTextureShareMode = mode;
        auto* part = new Part;
        // part_ adopts the new part, so TearDown frees it after any failure.
        part_ = VelRef<VelActivity>::adopt(part);
        start(part);
        step(part, frames);
        // Every line that any part report collected fails the test, prefixed with that report's
        // part name.
        for (SetupReport* report : partReports())
            for (const std::string& line : report->reported())
                ADD_FAILURE() << report->part() << ": " << line;
        return part;
    }
    // A sample counts as lit when the sum of its first three channels is above zero.
    static bool lit(int x, int y)
    {
        const auto p = veltest::pixelAt(x, y);
        return p[0] + p[1] + p[2] > 0;
    }

    std::string savedDataDirectory_;
    std::unique_ptr<ResourcesManager> manager_;
    const uint32_t* group_ = nullptr;
    VelRef<VelActivity> part_;
};

TEST_F(GeneratedPart, Tunnel)
{
    CrashTunnel* part = run<CrashTunnel>(Application::ActivityCrashTunnel, 30);
    VelScene3D* scene = part->scene();
    ASSERT_NE(scene, nullptr);
    // rfind at position 0 tests "starts with", so no scene object may have a name beginning with
    // "circle". A null name is checked as an empty string.
    for (VelObject3D* object : scene->objects())
        EXPECT_NE(std::string(object->name() ? object->name() : "").rfind("circle", 0), 0u) << object->name();
    auto* mesh = dynamic_cast<CrashTunnelMesh*>(scene->objectByTag(CrashTunnel::TagTunnel)->mesh());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->ringCount(), 400u);
    EXPECT_EQ(mesh->segments(), 24u);
    EXPECT_FLOAT_EQ(mesh->spacing(), 0.5f);
    // Each of the 400 rings has 25 vertices, one more than the 24 segments, giving 10000.
    EXPECT_EQ(mesh->vertexCount(), 400u * 25u);
    VelObject3D* flying = scene->objectByName("flying_object_1");
    ASSERT_NE(flying, nullptr);
    VelObject3D* ball = flying->childByTag(CrashTunnel::TagBall);
    ASSERT_NE(ball, nullptr);
    // The ball's children and the part's crash emitters together must make 80.
    EXPECT_EQ(ball->childCount() + part->crashEmitters().size(), 80u);
    EXPECT_EQ(ball->mesh()->textureLayer(0)->wrapMode(0), 1);
    // Objects tagged 200 to 203 must all exist.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NE(scene->objectByTag(200 + k), nullptr);
    // Inside the tunnel every edge of the letterboxed picture shows wall.
    VelCamera* camera = VelCamera::current();
    ASSERT_NE(camera, nullptr);
    // Each sample sits a tenth of the viewport in from one edge, on the centre line. For example,
    // a viewport 300 wide starting at x0 puts the side samples at x0+30 and x0+269.
    const int x0 = int(camera->viewportX()), y0 = int(camera->viewportY());
    const int w = int(camera->viewportWidth()), h = int(camera->viewportHeight());
    EXPECT_TRUE(lit(x0 + w / 2, y0 + h / 10));
    EXPECT_TRUE(lit(x0 + w / 2, y0 + h - 1 - h / 10));
    EXPECT_TRUE(lit(x0 + w / 10, y0 + h / 2));
    EXPECT_TRUE(lit(x0 + w - 1 - w / 10, y0 + h / 2));
}

TEST_F(GeneratedPart, Credits)
{
    Credits* part = run<Credits>(Application::ActivityCredits, 90);
    VelScene3D* scene = part->scene();
    ASSERT_NE(scene, nullptr);
    // Each radial object's source mesh must have more vertices than its entry here. The cloud
    // holds four vertices for each source vertex.
    const uint32_t extra[3] = {70, 48, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        CreditsRadialObject3D* object = part->radialObject(i);
        ASSERT_NE(object, nullptr);
        CreditsRadialObjectMesh* cloud = object->cloud();
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->vertexCount(), 4 * cloud->sourceMesh()->vertexCount());
        EXPECT_GT(cloud->sourceMesh()->vertexCount(), extra[i]);
        EXPECT_NE(cloud->texture(0), nullptr);
        EXPECT_TRUE(object->isDepthTestDisabled());
    }
    int litPixels = 0;
    // One pixel in every 4 along each axis of the window is sampled, and more than 20 samples must
    // be lit.
    for (int x = 0; x < veltest::kGLWindowSize; x += 4)
        for (int y = 0; y < veltest::kGLWindowSize; y += 4)
            litPixels += lit(x, y);
    EXPECT_GT(litPixels, 20);
}

TEST_F(GeneratedPart, Greetings)
{
    Greetings* part = run<Greetings>(Application::ActivityGreetings, 30);
    VelScene3D* scene = part->scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(part->imageMesh(), nullptr);
    EXPECT_TRUE(part->imageMesh()->hasRowTable());
    // The object found by the image tag must be the very object named "image".
    EXPECT_EQ(scene->objectByTag(Greetings::kTagImage), scene->objectByName("image"));
    EXPECT_EQ(scene->objectByName("image_ref")->color()->red(), 0.0f);
    EXPECT_TRUE(scene->objectByName("graffiti_1")->isDepthWriteDisabled());
    EXPECT_NE(part->titleSprite(), nullptr);
}

}  // namespace

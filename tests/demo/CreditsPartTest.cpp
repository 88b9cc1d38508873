/*
 * Builds a small credits scene by hand and checks what Credits::setupScene and the running part do
 * to it. The checks cover the clouds' point counts and settings, the strips' wrap modes,
 * repeatability of the clouds, defaults when scene properties are missing, and the role scroll.
 * creditsScene adds three point meshes and three two-triangle strips while CreditsSceneDelegate is
 * installed, then adds a camera and, when asked, the three float properties the setup reads. The
 * last test registers that scene as the part's resource, starts and steps the part, then sends it
 * scroll messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/Credits.h"
#include "demo/CreditsRadialObject3D.h"
#include "demo/CreditsRadialObjectMesh.h"
#include "demo/CreditsSceneDelegate.h"
#include "demo/PartTestSupport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// A single quad with UVs (0,0), (0.25,0), (0.25,1), (0,1): v is k / 2 in integer arithmetic, so 0
// for k 0 and 1, and 1 for k 2 and 3. The vertex positions are left as allocated.
VelRef<VelMesh> stripMesh()
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(4);
    mesh->allocTriangles(2);
    mesh->triangles()[0].set(0, 1, 2);
    mesh->triangles()[1].set(0, 2, 3);
    mesh->allocTextureLayers(1);
    mesh->textureLayer(0)->allocUVs(4);
    const float u[4] = {0.0f, 0.25f, 0.25f, 0.0f};
    for (uint32_t k = 0; k < 4; ++k)
        mesh->textureLayer(0)->uvs()[k].set(u[k], float(k / 2));
    return mesh;
}

// n points on the x axis, 0.1 apart; for n = 5 they run from 0 to 0.4.
VelRef<VelMesh> pointMesh(uint32_t n)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(n);
    for (uint32_t i = 0; i < n; ++i)
        mesh->vertices()[i].set(0.1f * float(i), 0.0f, 0.0f);
    return mesh;
}

// The credits objects as the delegate hands them to the scene.
VelRef<VelScene3D> creditsScene(bool withProperties)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    // The delegate is a local, so it is set only while the objects are added and cleared before
    // the function returns; otherwise the scene would keep a pointer to a destroyed object.
    CreditsSceneDelegate delegate;
    scene->setDelegate(&delegate);
    const char* names[] = {"radial_object_1", "radial_object_2", "radial_object_3", "role_background", "role_1",
                           "role_2"};
    for (int i = 0; i < 6; ++i) {
        auto object = VelRef<VelObject3D>::adopt(new VelObject3D);
        object->setName(names[i]);
        // The three radial objects get point meshes and the rest get strips; the tests below
        // expect tags 301 to 306 to follow this order of names.
        object->setMesh(i < 3 ? pointMesh(5).get() : stripMesh().get());
        scene->addObject(object.get());
    }
    // The camera is added after the delegate is cleared.
    scene->setDelegate(nullptr);
    auto camera = VelRef<VelCamera3D>::adopt(new VelCamera3D);
    camera->setName("camera_1");
    scene->addCamera(camera.get());
    // Without these properties the setup falls back to defaults, which the second test checks.
    if (withProperties) {
        scene->createProperties();
        scene->properties()->setFloat("focus_pos_z", 3.0f);
        scene->properties()->setFloat("max_blur_distance", 2.0f);
        scene->properties()->setFloat("radial_object_shake", 0.05f);
    }
    return scene;
}

class CreditsPart : public veltest::PartTest {
protected:
    // The current activity is cleared before the part's reference is dropped, so the part is not
    // left current once part_ is reset; the base fixture tears down last.
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        part_.reset();
        veltest::PartTest::TearDown();
    }
    VelRef<Credits> part_;
};

TEST_F(CreditsPart, SetupShapesTheCloudsAndStrips)
{
    auto scene = creditsScene(true);
    Credits::setupScene(scene.get());
    // The one expected miss is the point texture, which this scene does not provide.
    EXPECT_EQ(Credits::report().misses(), 1u);  // no point texture here
    // Four vertices per point: the setup adds 70 and 48 random points to the first two clouds and
    // none to the third.
    const uint32_t points[3] = {5 + 70, 5 + 48, 5};
    for (int i = 0; i < 3; ++i) {
        auto* object = dynamic_cast<CreditsRadialObject3D*>(scene->objectByTag(301 + i));
        ASSERT_NE(object, nullptr) << i;
        CreditsRadialObjectMesh* cloud = object->cloud();
        ASSERT_NE(cloud, nullptr) << i;
        EXPECT_EQ(cloud->vertexCount(), 4 * points[i]) << i;
        // The focus is the negated "focus_pos_z" value, so 3 becomes -3.
        EXPECT_EQ(cloud->focus(), -3.0f);
        EXPECT_EQ(cloud->blurDistance(), 2.0f);
        EXPECT_EQ(cloud->shake(), 0.05f);
        EXPECT_TRUE(object->isDepthTestDisabled());
        EXPECT_TRUE(object->isBackVisible());
    }
    for (int32_t tag : {305, 306}) {
        VelObject3D* role = scene->objectByTag(tag);
        auto* strip = dynamic_cast<VelModifiableMesh*>(role->mesh());
        ASSERT_NE(strip, nullptr);
        // The role strips are wrapped in modifiable meshes: axis 0 is checked on the wrapper and
        // axis 1 on its source mesh.
        EXPECT_EQ(strip->textureLayer(0)->wrapMode(0), 1);
        EXPECT_EQ(strip->sourceMesh()->textureLayer(0)->wrapMode(1), 1);
    }
    // The background strip keeps wrap mode 0 on axis 0 and gets 1 on axis 1.
    EXPECT_EQ(scene->objectByTag(304)->mesh()->textureLayer(0)->wrapMode(0), 0);
    EXPECT_EQ(scene->objectByTag(304)->mesh()->textureLayer(0)->wrapMode(1), 1);

    // The same seed gives the same clouds.
    auto again = creditsScene(true);
    // A fresh scene set up the same way must give source meshes with equal vertices, point by
    // point.
    Credits::setupScene(again.get());
    for (int i = 0; i < 3; ++i) {
        VelMesh* a = scene->objectByTag(301 + i)->mesh();
        VelMesh* b = again->objectByTag(301 + i)->mesh();
        auto* ca = static_cast<CreditsRadialObjectMesh*>(a)->sourceMesh();
        auto* cb = static_cast<CreditsRadialObjectMesh*>(b)->sourceMesh();
        ASSERT_EQ(ca->vertexCount(), cb->vertexCount());
        for (uint32_t k = 0; k < ca->vertexCount(); ++k)
            EXPECT_TRUE(ca->vertices()[k].equals(cb->vertices()[k])) << i << ":" << k;
    }
}

TEST_F(CreditsPart, MissingPropertiesKeepTheDefaults)
{
    auto scene = creditsScene(false);
    Credits::setupScene(scene.get());
    int missing = 0;
    for (const std::string& line : Credits::report().reported())
        missing += line.find("scene property") != std::string::npos;
    EXPECT_EQ(missing, 3);
    CreditsRadialObjectMesh* cloud = static_cast<CreditsRadialObject3D*>(scene->objectByTag(301))->cloud();
    EXPECT_EQ(cloud->focus(), 0.0f);
    EXPECT_EQ(cloud->blurDistance(), 1.0f);
    EXPECT_EQ(cloud->shake(), 0.0f);
}

TEST_F(CreditsPart, RoleScrollIsAnAbsoluteOffset)
{
    auto scene = creditsScene(true);
    Credits::setupScene(scene.get());
    resources_->put(Credits::ResourceScene, scene.get());
    part_ = VelRef<Credits>::adopt(new Credits);
    start(part_.get());
    step(part_.get(), 2);
    auto* strip = static_cast<VelModifiableMesh*>(scene->objectByTag(306)->mesh());
    const VelPoint2F* source = strip->sourceMesh()->textureLayer(0)->uvs();
    // Two scrolls are sent, 0.25 and then 0.5; the result is 0.5, not 0.75, because each value
    // replaces the last instead of adding to it.
    for (float value : {0.25f, 0.5f})
        part_->handleMessage(nullptr, VelObject3D::PropertyFloat, Credits::IndexRole2Scroll, &value);
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(strip->textureLayer(0)->uvs()[k].x(), source[k].x() + 0.5f) << k;
        EXPECT_FLOAT_EQ(strip->textureLayer(0)->uvs()[k].y(), source[k].y()) << k;
    }
    // Role 1 is untouched.
    auto* other = static_cast<VelModifiableMesh*>(scene->objectByTag(305)->mesh());
    // The 0.25 is stripMesh's second u, unchanged.
    EXPECT_FLOAT_EQ(other->textureLayer(0)->uvs()[1].x(), 0.25f);
}

}  // namespace

// The highways scene's preparation on a scene built in code: road,
// backdrop, cars from templates, flare rows and butterflies, and the
// cases where the data lacks something.

#include <gtest/gtest.h>

#include <string>

#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/HighwaysBillboardMesh.h"
#include "demo/HighwaysSetup.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "math/VelRandomizer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// Vertex i sits at (i, 1, -2). The optional texture layer with n UVs is what the road needs.
VelRef<VelMesh> points(uint32_t n, bool uvs = false)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(n);
    for (uint32_t i = 0; i < n; ++i)
        mesh->vertices()[i].set(float(i), 1, -2);
    if (uvs) {
        mesh->allocTextureLayers(1);
        mesh->textureLayer(0)->allocUVs(n);
    }
    return mesh;
}

VelObject3D* add(VelScene3D* scene, const std::string& name, VelMesh* mesh, VelObject3D* object = nullptr)
{
    auto o = VelRef<VelObject3D>::adopt(object ? object : new VelObject3D);
    o->setName(name.c_str());
    o->setMesh(mesh);
    scene->addObject(o.get());
    return o.get();
}

// The fixture sets up every named object the setup looks for, plus a road sign it leaves alone.
struct Fixture {
    VelRef<VelScene3D> scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    VelRef<VelMesh> road = points(4, true);
    VelRef<VelMesh> flares1 = points(3), flares2 = points(5);
    VelRef<VelMesh> body = points(3), left = points(4), right = points(4);
    VelRef<VelTexture> texture = VelRef<VelTexture>::adopt(new VelTexture);
    SetupReport report{"highways"};

    explicit Fixture(int cars = 3)
    {
        add(scene.get(), "highway_1", road.get());
        add(scene.get(), "backdrop_fill", points(4).get());
        // The hole starts at (5, 5, 5), and after setup it must sit at zero as a child of the
        // fill.
        add(scene.get(), "backdrop_hole", points(4).get())->setPositionXYZ(5, 5, 5);
        const char* parts[] = {"dodge_1_shadow", "dodge_1_light", "dodge_1_wheels_front", "dodge_1_wheels_back"};
        for (int i = 0; i < 4; ++i)
            add(scene.get(), parts[i], points(2).get())->setPositionXYZ(float(i), 10, 20);
        for (int k = 1; k <= cars; ++k)
            add(scene.get(), "dodge_" + std::to_string(k), points(8).get())->setPositionXYZ(1, 2, 3.0f * k);
        add(scene.get(), "background_flares_1", flares1.get());
        add(scene.get(), "background_flares_2", flares2.get());
        add(scene.get(), "butterfly_1", nullptr, new ButterflyObject3D(3));
        add(scene.get(), "butterfly_2", nullptr, new ButterflyObject3D(3));
        add(scene.get(), "road_sign", points(4).get());
    }
    void run(bool withMeshes = true)
    {
        // The shared randomizer is reseeded before each setup, so the draws repeat from one run to
        // the next.
        VelRandomizer::initShared(true, 1);
        HighwaysSetup::setupScene(scene.get(), report, withMeshes ? body.get() : nullptr,
                                  withMeshes ? left.get() : nullptr, withMeshes ? right.get() : nullptr,
                                  texture.get());
    }
    VelObject3D* at(const char* name) const { return scene->objectByName(name); }
};

TEST(HighwaysSetup, RoadBackdropAndFlares)
{
    Fixture f;
    f.run();
    EXPECT_EQ(f.report.misses(), 0u);
    VelMesh* road = f.at("highway_1")->mesh();
    // The road becomes a modifiable mesh over the loaded one, and only the copy gets wrap mode 1
    // on u.
    ASSERT_EQ(road->meshKind(), uint32_t(VelMesh::KindModifiable));
    EXPECT_EQ(static_cast<VelModifiableMesh*>(road)->sourceMesh(), f.road.get());
    EXPECT_EQ(road->textureLayer(0)->wrapMode(0), 1);
    EXPECT_EQ(road->textureLayer(0)->wrapMode(1), 0);
    EXPECT_EQ(f.road->textureLayer(0)->wrapMode(0), 0);  // the loaded mesh stays as it was

    VelObject3D* fill = f.at("backdrop_fill");
    // The hole now hangs under the fill, so it is no longer found by name in the scene.
    EXPECT_EQ(f.at("backdrop_hole"), nullptr);
    EXPECT_EQ(fill->tag(), 443);
    EXPECT_TRUE(fill->position()->equals(VelPoint3F(-1.8f, -0.21f, 0.42f)));
    EXPECT_TRUE(fill->isDepthTestDisabled() && fill->isDepthWriteDisabled());
    ASSERT_EQ(fill->childCount(), 1u);
    VelObject3D* hole = fill->childAt(0);
    EXPECT_STREQ(hole->name(), "backdrop_hole");
    EXPECT_TRUE(hole->position()->isZero());
    EXPECT_TRUE(hole->isDepthTestDisabled() && hole->isDepthWriteDisabled());

    for (int i = 1; i <= 2; ++i) {
        VelObject3D* row = f.at(("background_flares_" + std::to_string(i)).c_str());
        auto* billboard = dynamic_cast<HighwaysBillboardMesh*>(row->mesh());
        ASSERT_NE(billboard, nullptr);
        EXPECT_EQ(billboard->sourceMesh(), i == 1 ? f.flares1.get() : f.flares2.get());
        EXPECT_EQ(billboard->texture(0), f.texture.get());
        // The rows get tags 481 and 482.
        EXPECT_EQ(row->tag(), 480 + i);
        EXPECT_TRUE(row->sharesMeshColors());
        EXPECT_TRUE(row->isDepthTestDisabled() && row->isDepthWriteDisabled());
        EXPECT_TRUE(row->isFrontVisible() && row->isBackVisible());
        EXPECT_EQ(row->blending(), VelObject3D::BlendAdditive);
    }
}

TEST(HighwaysSetup, CarsGetTemplateClonesRelativeToTheFirst)
{
    Fixture f;
    f.run();
    const int32_t tags[] = {445, 446, 0, 0};
    // Each clone's position is its template's position minus the first car's (1, 2, 3). For
    // example, wheels front gives (2 - 1, 10 - 2, 20 - 3) = (1, 8, 17). Every car gets this same
    // offset, not one based on its own position.
    const float x[] = {2, 3, 0, 1};  // wheels front, back, shadow, light
    // The templates are removed from the scene once they have been cloned.
    for (const char* t : {"dodge_1_shadow", "dodge_1_light", "dodge_1_wheels_front", "dodge_1_wheels_back"})
        EXPECT_EQ(f.at(t), nullptr) << t;
    for (int k = 1; k <= 3; ++k) {
        VelObject3D* car = f.at(("dodge_" + std::to_string(k)).c_str());
        EXPECT_EQ(car->tag(), 444);
        ASSERT_EQ(car->childCount(), 4u);
        // The children come in the order wheels front (445), wheels back (446), shadow, light.
        for (uint32_t c = 0; c < 4; ++c) {
            VelObject3D* part = car->childAt(c);
            EXPECT_EQ(part->tag(), tags[c]);
            EXPECT_TRUE(part->position()->equals(VelPoint3F(x[c] - 1, 8, 17))) << k << "/" << c;
        }
        VelObject3D* light = car->childAt(3);
        EXPECT_TRUE(light->isDepthWriteDisabled());
        EXPECT_TRUE(light->color()->equals(0.5f, 0.5f, 0.5f));
    }
}

TEST(HighwaysSetup, CarLoopStopsAtTheFirstGapAndNeverWraps)
{
    // The car loop counts up from 1 until a name is missing. So dodge_256 and dodge_300 get parts,
    // dodge_0 is never reached, and dodge_1 gets exactly four.
    Fixture f(300);
    add(f.scene.get(), "dodge_0", points(8).get());
    f.run();
    EXPECT_EQ(f.at("dodge_300")->tag(), 444);
    EXPECT_EQ(f.at("dodge_256")->childCount(), 4u);
    EXPECT_EQ(f.at("dodge_1")->childCount(), 4u);  // not cloned onto twice
    EXPECT_EQ(f.at("dodge_0")->tag(), 0);
    EXPECT_EQ(f.report.misses(), 0u);
}

TEST(HighwaysSetup, ButterfliesGetScaledCopiesAndContinueTheSequence)
{
    Fixture f;
    f.run();
    // Each flare row draws its colours from a fresh kSeed sequence, so after the second row's 5
    // lights x 4 draws the butterflies continue that same sequence.
    VelRandomizer reference(HighwaysBillboardMesh::kSeed);
    for (int i = 0; i < 4 * 5; ++i)  // the second row's draws
        reference.nextRaw();
    for (int i = 1; i <= 2; ++i) {
        auto* b = dynamic_cast<ButterflyObject3D*>(f.at(("butterfly_" + std::to_string(i)).c_str()));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tag(), 419 + i);
        // Each butterfly draws its flap duration and then its flight radius, before the next
        // butterfly draws.
        EXPECT_EQ(b->flapBlock()->duration, reference.nextFloatBetween(0.09f, 0.12f));
        EXPECT_EQ(b->flightBlock()->radius, reference.nextFloatBetween(0.06f, 0.08f));
        EXPECT_EQ(b->flapBlock()->propertyCode, 23);
        EXPECT_EQ(b->flapBlock()->toValue, -75.0f);
        ASSERT_NE(b->mesh(), nullptr);
        EXPECT_NE(b->mesh(), f.body.get());
        // Every vertex of the copy is the body's vertex scaled by 2.4.
        for (uint32_t v = 0; v < 3; ++v)
            EXPECT_EQ(b->mesh()->vertices()[v].x(), 2.4f * f.body->vertices()[v].x());
        // Vertex 1 of points(4) has y 1, so 2.4 shows that the wing copy is scaled.
        EXPECT_EQ(b->childByTag(11)->mesh()->vertices()[1].y(), 2.4f);
    }
    // Only the fixture's reference to the body is left after setup.
    EXPECT_EQ(f.body->retainCount(), 1);  // nothing kept of the originals
}

TEST(HighwaysSetup, MissingPiecesAreSkippedAndReported)
{
    // Each case removes one object from a fresh fixture and must give exactly one miss, with this
    // line.
    const struct {
        const char* remove;
        const char* line;
    } cases[] = {
        {"highway_1", "no object \"highway_1\""},
        {"backdrop_fill", "no object \"backdrop_fill\""},
        {"dodge_1_light", "no object \"dodge_1_light\""},
        {"background_flares_2", "no object \"background_flares_2\""},
        {"butterfly_1", "no object \"butterfly_1\""},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.scene->removeObject(f.at(c.remove));
        f.run();
        EXPECT_EQ(f.report.misses(), 1u) << c.remove;
        EXPECT_EQ(f.report.reported().count(c.line), 1u) << c.remove;
    }
    // A road without a texture layer and a flare row without a mesh.
    Fixture f;
    // The road gets a mesh with no texture layer, the first flare row loses its mesh, and the
    // second row gets an empty mesh. run(false) also passes null butterfly meshes, yet the test
    // still expects only two misses.
    f.at("highway_1")->setMesh(points(4).get());
    f.at("background_flares_1")->releaseMesh();
    auto empty = VelRef<VelMesh>::adopt(new VelMesh);
    f.at("background_flares_2")->setMesh(empty.get());
    f.run(false);
    EXPECT_EQ(f.report.reported().count("object \"highway_1\" has no texture layer"), 1u);
    EXPECT_EQ(f.report.reported().count("object \"background_flares_1\" has no mesh"), 1u);
    EXPECT_EQ(f.report.misses(), 2u);
    // The empty row is still tagged 482.
    EXPECT_EQ(f.at("background_flares_2")->tag(), 482);  // an empty row is still a row
}

}  // namespace

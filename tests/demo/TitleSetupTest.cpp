// The title scenes' preparation on scenes built in code: outline hulls and
// stroke variants, their random sequence, the defect cases, the first
// scene's butterflies and the second scene's strips and rows.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/VelPropertyMap.h"
#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/SetupReport.h"
#include "demo/TitleSetup.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "math/VelColor4F.h"
#include "math/VelRandomizer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// Builds the eight corners from the index bits: bit 0 picks x, bit 1 picks y and bit 2 picks z, so
// index 0 is (-1,-1,-1) and index 7 is (1,1,1).
VelRef<VelMesh> cube(uint32_t normals = 8)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(8);
    for (uint32_t i = 0; i < 8; ++i)
        mesh->vertices()[i].set(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    // Two triangles, (0,1,3) and (4,6,7), are enough to check that a variant reverses the winding.
    mesh->allocTriangles(2);
    mesh->triangles()[0].set(0, 1, 3);
    mesh->triangles()[1].set(4, 6, 7);
    // The argument sets how many vertices get a normal. Zero leaves the mesh without a normal
    // array, and fewer than eight, as in cube(5), gives the short normal array that one defect
    // case needs.
    if (normals) {
        mesh->allocVertexNormals(normals);
        // Every corner lies at distance √3 from the centre, so scaling by 1/√3 gives a unit normal
        // pointing straight out. For vertex 7 that normal is about (0.577, 0.577, 0.577).
        const float k = 1.0f / std::sqrt(3.0f);
        for (uint32_t i = 0; i < normals; ++i) {
            const VelPoint3F& v = mesh->vertices()[i];
            mesh->vertexNormals()[i].set(v.x() * k, v.y() * k, v.z() * k);
        }
    }
    return mesh;
}

// Makes a unit square at height z, with four vertices and neither triangles nor normals.
VelRef<VelMesh> quad(float z = 0.5f)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(4);
    mesh->vertices()[0].set(0, 0, z);
    mesh->vertices()[1].set(1, 0, z);
    mesh->vertices()[2].set(1, 1, z);
    mesh->vertices()[3].set(0, 1, z);
    return mesh;
}

// Adopts the given object, or a new plain one, then names it, gives it the mesh and adds it to the
// scene. The returned pointer stays valid only through the scene's reference, because o releases
// its own reference on return.
VelObject3D* addObject(VelScene3D* scene, const char* name, VelMesh* mesh, VelObject3D* object = nullptr)
{
    auto o = VelRef<VelObject3D>::adopt(object ? object : new VelObject3D);
    o->setName(name);
    o->setMesh(mesh);
    scene->addObject(o.get());
    return o.get();
}

// The fixture: an outlined cube, a quad with a stroke template, the template.
VelRef<VelScene3D> outlineScene()
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    auto box = cube();
    box->ensureProperties();
    // The outline size is what marks the box for hull variants.
    box->properties()->setFloat("outline_size", 0.05f);
    addObject(scene.get(), "box", box.get());
    auto plate = quad();
    plate->ensureProperties();
    // The plate carries no outline size and instead names its stroke template.
    plate->properties()->setString("use_outline_object", "plate_outline");
    addObject(scene.get(), "plate", plate.get());
    // The template sits at z 0.25, apart from the plate's 0.5, so the tests can tell that the
    // variants come from the template.
    auto stroke = quad(0.25f);
    addObject(scene.get(), "plate_outline", stroke.get());
    return scene;
}

class TitleSetupTest : public ::testing::Test {
protected:
    // Seeds the shared randomizer afresh for every test and releases it afterwards, so no test
    // sees draws left over from another.
    void SetUp() override { VelRandomizer::initShared(true, 1); }
    void TearDown() override { VelRandomizer::releaseShared(); }
    // There is one report per test, and its misses count what the setup could not find or use.
    SetupReport report_{"title"};
};

TEST_F(TitleSetupTest, HullVariantsSurroundTheObject)
{
    auto scene = outlineScene();
    auto source = cube();
    TitleSetup::buildOutlineVariants(scene.get(), report_);
    EXPECT_EQ(report_.misses(), 0u);
    VelObject3D* box = scene->objectByName("box");
    // The tag 777 marks an object whose mesh received outline variants.
    ASSERT_EQ(box->tag(), 777);
    VelMesh* mesh = box->mesh();
    // Each outlined mesh gets four variants, added as hidden children.
    ASSERT_EQ(mesh->childCount(), 4u);
    for (uint32_t c = 0; c < 4; ++c) {
        VelMesh* variant = mesh->child(c);
        EXPECT_FALSE(variant->isVisible());
        ASSERT_EQ(variant->vertexCount(), 8u);
        for (uint32_t i = 0; i < 8; ++i) {
            const VelPoint3F& v = source->vertices()[i];
            const VelPoint3F& n = source->vertexNormals()[i];
            const VelPoint3F& got = variant->vertices()[i];
            // Each coordinate is the hull point plus a jitter of at most 0.021; the extra 1e-6
            // absorbs float rounding.
            EXPECT_NEAR(got.x(), v.x() + 0.035f * n.x(), 0.021 + 1e-6);
            EXPECT_NEAR(got.y(), v.y() + 0.035f * n.y(), 0.021 + 1e-6);
            EXPECT_NEAR(got.z(), v.z() + 0.035f * n.z(), 0.021 + 1e-6);
        }
        // Winding reversed: the first two indices swapped.
        for (uint32_t t = 0; t < 2; ++t) {
            EXPECT_EQ(variant->triangles()[t].x(), source->triangles()[t].y());
            EXPECT_EQ(variant->triangles()[t].y(), source->triangles()[t].x());
            EXPECT_EQ(variant->triangles()[t].z(), source->triangles()[t].z());
        }
        // The variants are painted opaque black.
        ASSERT_NE(variant->materialColor(), nullptr);
        EXPECT_TRUE(variant->materialColor()->equals(0, 0, 0, 1));
    }
    // The hull itself sits 0.035 along the normal: the mean of the four
    // variants is close to it, far from the unmoved vertex.
    const VelPoint3F& v0 = mesh->child(0)->vertices()[7];
    // Vertex 7 is (1,1,1) with a normal x of about 0.577, so the hull x is about 1.0202, and the
    // bound, less the 0.021 jitter, is about 0.9992.
    EXPECT_GT(v0.x(), 1.0f + 0.035f / std::sqrt(3.0f) - 0.021f - 1e-6f);
}

TEST_F(TitleSetupTest, StrokeVariantsJitterXYAndTheTemplateGoes)
{
    auto scene = outlineScene();
    // A fresh template quad supplies the positions to compare against, because the scene's own
    // template is removed.
    auto stroke = quad(0.25f);
    TitleSetup::buildOutlineVariants(scene.get(), report_);
    // The stroke template leaves the scene once its variants are built.
    EXPECT_EQ(scene->objectByName("plate_outline"), nullptr);
    VelObject3D* plate = scene->objectByName("plate");
    ASSERT_EQ(plate->tag(), 777);
    ASSERT_EQ(plate->mesh()->childCount(), 4u);
    for (uint32_t c = 0; c < 4; ++c) {
        VelMesh* variant = plate->mesh()->child(c);
        EXPECT_FALSE(variant->isVisible());
        for (uint32_t i = 0; i < 4; ++i) {
            const VelPoint3F& want = stroke->vertices()[i];
            const VelPoint3F& got = variant->vertices()[i];
            // Strokes jitter only x and y, each by less than 0.04, and keep the template's z
            // exactly.
            EXPECT_LT(std::fabs(got.x() - want.x()), 0.04f);
            EXPECT_LT(std::fabs(got.y() - want.y()), 0.04f);
            EXPECT_EQ(got.z(), 0.25f);
        }
    }
}

TEST_F(TitleSetupTest, JitterFollowsTheFixedSequenceAndRepeats)
{
    auto first = outlineScene();
    TitleSetup::buildOutlineVariants(first.get(), report_);
    // The draw taken right after the build shows where the shared sequence stands.
    const int32_t next = VelRandomizer::shared()->nextRaw();

    // For this replay to match, the build must draw from a sequence seeded with kOutlineSeed
    // rather than from the seed 1 that the fixture set.
    VelRandomizer reference(TitleSetup::kOutlineSeed);
    // The first draw goes to the x of vertex 0 in the box's first variant.
    const float dx = reference.nextFloatBetween(-0.021f, 0.021f);
    // The build makes 128 draws in all. The box takes 3 axes × 8 vertices × 4 variants, which is
    // 96, and the plate takes 2 axes × 4 vertices × 4 variants, which is 32. The loop starts at 1
    // because dx already took the first draw.
    for (int i = 1; i < 3 * 8 * 4 + 2 * 4 * 4; ++i)
        reference.nextRaw();
    EXPECT_EQ(next, reference.nextRaw());
    auto source = cube();
    // Vertex 0 is (-1,-1,-1) with a normal x of about -0.577, so the hull x is about -1.0202
    // before the jitter.
    const float hullX = source->vertices()[0].x() + 0.035f * source->vertexNormals()[0].x();
    EXPECT_NEAR(first->objectByName("box")->mesh()->child(0)->vertices()[0].x(), hullX + dx, 1e-6);

    // A second build restarts the same sequence, so every variant vertex of both objects must come
    // out equal.
    auto second = outlineScene();
    TitleSetup::buildOutlineVariants(second.get(), report_);
    for (const char* name : {"box", "plate"}) {
        VelMesh* a = first->objectByName(name)->mesh();
        VelMesh* b = second->objectByName(name)->mesh();
        for (uint32_t c = 0; c < 4; ++c)
            for (uint32_t i = 0; i < a->child(c)->vertexCount(); ++i)
                ASSERT_TRUE(a->child(c)->vertices()[i].equals(b->child(c)->vertices()[i])) << name;
    }
}

TEST_F(TitleSetupTest, OutlineDefects)
{
    enum Case { TemplateMissing, TemplateWithoutMesh, HasChildren, NoProperties, ShortNormals };
    // Each case gives the expected tag, the mesh's child count and the number of misses.
    const struct {
        Case what;
        int32_t tag;
        uint32_t children;
        uint32_t misses;
    } cases[] = {
        {TemplateMissing, 0, 0, 1}, {TemplateWithoutMesh, 777, 0, 0}, {HasChildren, 0, 1, 0},
        {NoProperties, 0, 0, 0},    {ShortNormals, 0, 0, 1},
    };
    // TemplateMissing names a template that no object has and counts a miss. A template object
    // without a mesh still tags 777 but adds no child. A mesh that already has a child is left as
    // it is. A mesh with no property map is skipped. Five normals for eight vertices count a miss
    // and leave the mesh untagged.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.what));
        // A fresh report for each case keeps each case's misses apart.
        SetupReport report("title");
        auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
        // Only the ShortNormals case uses a cube, with five normals; the other cases use a quad.
        auto mesh = c.what == ShortNormals ? cube(5) : quad();
        if (c.what != NoProperties)
            mesh->ensureProperties();
        if (c.what == ShortNormals) {
            mesh->properties()->setFloat("outline_size", 0.05f);
        } else if (mesh->properties()) {
            mesh->properties()->setString("use_outline_object", "x_outline");
        }
        if (c.what == TemplateWithoutMesh)
            addObject(scene.get(), "x_outline", nullptr);
        // These two cases supply a usable template, so only the mesh's own state decides the
        // result.
        if (c.what == HasChildren || c.what == NoProperties) {
            addObject(scene.get(), "x_outline", quad().get());
            if (c.what == HasChildren)
                mesh->addChild(quad().get());
        }
        VelObject3D* object = addObject(scene.get(), "thing", mesh.get());
        TitleSetup::buildOutlineVariants(scene.get(), report);
        EXPECT_EQ(object->tag(), c.tag);
        EXPECT_EQ(mesh->childCount(), c.children);
        EXPECT_EQ(report.misses(), c.misses);
    }
}

TEST_F(TitleSetupTest, FirstSceneButterfliesAndHand)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    auto body = quad(), left = quad(), right = quad();
    // The three templates are butterflies themselves, and their meshes go to the four butterflies
    // named below.
    addObject(scene.get(), "butterfly_1_trunk", body.get(), new ButterflyObject3D(2));
    addObject(scene.get(), "butterfly_1_wing_left", left.get(), new ButterflyObject3D(2));
    addObject(scene.get(), "butterfly_1_wing_right", right.get(), new ButterflyObject3D(2));
    // butterfly_3 is left out to check the miss, and these butterflies have no mesh of their own.
    for (const char* name : {"butterfly_1", "butterfly_2", "butterfly_4", "butterfly_5"})
        addObject(scene.get(), name, nullptr, new ButterflyObject3D(2));
    addObject(scene.get(), "hand_left", quad().get());
    TitleSetup::setupScene1(scene.get(), report_);

    EXPECT_EQ(scene->objectCount(), 5u);  // the three templates went
    // A missing butterfly gives exactly one report line and one miss, and the others are still set
    // up.
    EXPECT_EQ(report_.reported().count("no object \"butterfly_3\""), 1u);
    EXPECT_EQ(report_.misses(), 1u);
    const struct {
        const char* name;
        int32_t tag;
        float radius;
    } cases[] = {{"butterfly_1", 500, 0.13f}, {"butterfly_2", 501, 0.03f}, {"butterfly_5", 504, 0.03f}};
    // Tags run 500 plus the butterfly's number less one, so butterfly_5 is 504. Only butterfly_1
    // gets the wider flight radius of 0.13.
    for (const auto& c : cases) {
        auto* b = dynamic_cast<ButterflyObject3D*>(scene->objectByName(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tag(), c.tag);
        EXPECT_EQ(b->flightBlock()->radius, c.radius);
        // Every butterfly flaps on property code 23, from 75 to -75 in 0.15 s.
        EXPECT_EQ(b->flapBlock()->propertyCode, 23);
        EXPECT_EQ(b->flapBlock()->duration, 0.15f);
        EXPECT_EQ(b->flapBlock()->toValue, -75.0f);
        EXPECT_EQ(b->flapBlock()->fromValue, 75.0f);
        // All of them share the trunk mesh object itself, with the wings hanging below as children
        // tagged 11 and 12.
        EXPECT_EQ(b->mesh(), body.get());
        EXPECT_EQ(b->childByTag(11)->mesh(), left.get());
        EXPECT_EQ(b->childByTag(12)->mesh(), right.get());
    }
    VelObject3D* hand = scene->objectByName("hand_left");
    // The hand draws with neither a depth test nor depth writes.
    EXPECT_TRUE(hand->isDepthTestDisabled());
    EXPECT_TRUE(hand->isDepthWriteDisabled());
    EXPECT_EQ(body->retainCount(), 1 + 4);  // the test and four bodies
}

TEST_F(TitleSetupTest, SecondSceneStripsAndRows)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    for (const char* name : {"scroll_1", "scroll_2", "scroll_3"}) {
        auto mesh = quad();
        // scroll_2 gets no texture layer, so the setup should count a miss for it and carry on.
        if (std::string(name) != "scroll_2") {
            mesh->allocTextureLayers(1);
            mesh->textureLayer(0)->allocUVs(4);
        }
        addObject(scene.get(), name, mesh.get());
    }
    auto body = quad(), left = quad(), right = quad();
    addObject(scene.get(), "butterfly_2_trunk", body.get());
    addObject(scene.get(), "butterfly_2_wing_left", left.get());
    addObject(scene.get(), "butterfly_2_wing_right", right.get());
    // Three rows of thirteen butterflies make 39 in all. Each starts white so that the grey set by
    // row is visible.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 13; ++column) {
            VelObject3D* b = addObject(scene.get(), ("bfly_" + std::to_string(row) + "_" + std::to_string(column)).c_str(),
                                       nullptr, new ButterflyObject3D(3));
            b->setColor(1, 1, 1, 1);
        }
    // Seeding here lets the reference randomizer below replay the setup's draws.
    VelRandomizer::initShared(true, TitleSetup::kOutlineSeed);
    TitleSetup::setupScene2(scene.get(), report_);

    EXPECT_EQ(report_.misses(), 1u);  // scroll_2 has no texture layer
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(scene->objectByName(("scroll_" + std::to_string(i)).c_str())->tag(), 70 + i);
    // scroll_1's texture layer wraps on both axes with mode 1.
    EXPECT_EQ(scene->objectByName("scroll_1")->mesh()->textureLayer(0)->wrapMode(0), 1);
    EXPECT_EQ(scene->objectByName("scroll_1")->mesh()->textureLayer(0)->wrapMode(1), 1);
    // The scene's templates are removed, as they are in the first scene.
    EXPECT_EQ(scene->objectByName("butterfly_2_trunk"), nullptr);

    VelRandomizer reference(TitleSetup::kOutlineSeed);
    int count = 0;
    for (int row = 1; row <= 3; ++row) {
        // Row 1 is black, row 2 is grey 0.2 and row 3 is grey 0.4.
        const float grey = 0.2f * float(row - 1);
        for (int column = 1; column <= 13; ++column) {
            auto* b = dynamic_cast<ButterflyObject3D*>(
                scene->objectByName(("bfly_" + std::to_string(row) + "_" + std::to_string(column)).c_str()));
            ASSERT_NE(b, nullptr);
            ++count;
            EXPECT_EQ(b->tag(), 710);
            EXPECT_TRUE(b->color()->equals(grey, grey, grey));
            EXPECT_TRUE(b->childByTag(11)->color()->equals(grey, grey, grey));
            // There are two draws per butterfly, amplitude then duration, taken in row-then-column
            // order. Any other draw order in setupScene2 would break the match.
            const float a = reference.nextFloatBetween(73, 77);
            const float d = reference.nextFloatBetween(0.1f, 0.15f);
            // Second-scene butterflies flap on property code 22 from a to -a and have no flight
            // block.
            EXPECT_EQ(b->flapBlock()->propertyCode, 22);
            EXPECT_EQ(b->flapBlock()->fromValue, a);
            EXPECT_EQ(b->flapBlock()->toValue, -a);
            EXPECT_EQ(b->flapBlock()->duration, d);
            EXPECT_EQ(b->flightBlock(), nullptr);
        }
    }
    EXPECT_EQ(count, 39);
}

}  // namespace

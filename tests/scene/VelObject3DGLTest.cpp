/*
 * Renders scene objects through veltest::SceneGLTest and reads back pixels or computed matrices.
 * The frame helper drives one frame in a fixed order: clear, camera projection, updateWithParent
 * on each object, view matrix, then renderWithChildren. Update computes the world matrix, this
 * frame's visibility and any lit vertex colours, and render draws from that result. The tests
 * cover matrix composition, look-at and static transforms, hidden-mesh and frustum visibility,
 * lighting that must not compound over updates, shared mesh colours, colour and alpha, disabled
 * subtrees, child meshes with their own vertex counts, texture layers drawn as passes, and
 * additive objects that write no depth.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelCollisionSpheres.h"
#include "math/VelColor4F.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelLightDirectional.h"
#include "scene/VelLightingManager.h"
#include "scene/VelObject3D.h"

namespace {

using veltest::makeQuad;
using veltest::pixelAt;

// Row r, column c of a GL column-major matrix.
double at(const VelGLMatrix4x4* m, int r, int c)
{
    // GL stores a matrix column by column, so element (r, c) sits at index c*4 + r.
    return m->data()[c * 4 + r];
}

VelRef<VelObject3D> objectWith(VelMesh* mesh)
{
    auto o = VelRef<VelObject3D>::adopt(new VelObject3D);
    o->setMesh(mesh);
    return o;
}

// A 1 x 1 RGBA texture of one colour, not mipmapped.
VelRef<VelTexture> solidTexture(uint8_t r, uint8_t g, uint8_t b)
{
    // Allocates a single pixel and writes its RGBA bytes with alpha fixed at 255.
    auto t = VelRef<VelTexture>::adopt(new VelTexture);
    t->setFormatCode(VelTexture::FormatRGBA);
    t->allocatePixels(1, 1);
    const uint8_t rgba[4] = {r, g, b, 255};
    t->setPixelBytes(0, 0, rgba);
    return t;
}

// Sets the culling bits a subclass may set.
struct FlaggedObject : VelObject3D {
    // setFlag is only reachable from a subclass, so the test derives from VelObject3D to put raw
    // bits on an object.
    void set(uint16_t bits) { setFlag(bits, true); }
};

class Object3DGLTest : public veltest::SceneGLTest {
protected:
    // One frame in the order the parts drive it.
    void frame(std::initializer_list<VelObject3D*> objects, VelLightingManager* lights = nullptr)
    {
        clearFrame();
        // The projection is set before the updates; the visibility test likewise applies it before
        // updateWithParent checks the frustum.
        camera_->applyProjection();
        for (VelObject3D* o : objects)
            o->updateWithParent(nullptr, lights, nullptr, 0.0f);
        camera_->applyViewMatrix();
        for (VelObject3D* o : objects)
            o->renderWithChildren();
    }
};

TEST_F(Object3DGLTest, WorldMatrixComposesTranslateRotateScale)
{
    VelObject3D o;
    o.setPositionXYZ(1, 2, 3);
    o.setRotationXYZ(10, 20, 30);
    o.setScaleUniform(2);
    // Identity is loaded first, as before every update in these tests, so the expected matrix
    // holds only this object's transform.
    glLoadIdentity();
    o.updateWithParent(nullptr, nullptr, nullptr, 0);
    // The translation (1, 2, 3) fills the last column; the upper 3x3 is the rotation for angles
    // 10, 20, 30 scaled by 2, so each of its columns has length 2, e.g. 1.627595² + 1² + 0.592396²
    // ≈ 4.
    const double rows[4][4] = {{1.627595, -0.806634, 0.836824, 1},
                               {1.000000, 1.705737, -0.300767, 2},
                               {-0.592396, 0.663176, 1.791442, 3},
                               {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(at(o.matrix(), r, c), rows[r][c], 1e-5) << r << "," << c;
    // worldPosition is read from the translation column.
    EXPECT_TRUE(o.worldPosition().equals(VelPoint3F(1, 2, 3)));
}

TEST_F(Object3DGLTest, LookAtKeepsTheTranslationAndDropsInheritedRotationAndScale)
{
    auto parent = VelRef<VelObject3D>::adopt(new VelObject3D);
    parent->setRotationXYZ(0, 45, 0);
    parent->setScaleUniform(3);
    auto child = VelRef<VelObject3D>::adopt(new VelObject3D);
    child->setPositionXYZ(0, 0, 2);
    child->setLookAt(true, false);
    child->setRotationXYZ(10, 0, 0);  // the point looked at
    parent->addChild(child.get());
    glLoadIdentity();
    parent->updateWithParent(nullptr, nullptr, nullptr, 0);

    const VelGLMatrix4x4* m = child->matrix();
    // Translation: the parent's transform of (0, 0, 2).
    EXPECT_NEAR(at(m, 0, 3), 6 * std::sin(0.7853981633974483), 1e-5);
    EXPECT_NEAR(at(m, 2, 3), 6 * std::cos(0.7853981633974483), 1e-5);
    // Each column of the 3x3 part has unit length, so the parent's scale of 3 does not reach a
    // look-at child.
    for (int c = 0; c < 3; ++c) {
        const double len = std::sqrt(at(m, 0, c) * at(m, 0, c) + at(m, 1, c) * at(m, 1, c) + at(m, 2, c) * at(m, 2, c));
        EXPECT_NEAR(len, 1.0, 1e-5) << "column " << c;
    }
}

TEST_F(Object3DGLTest, StaticTransformsAreComputedOnceAndInheritedOnce)
{
    VelObject3D lone;
    lone.setStaticTransform(true);
    lone.setPositionXYZ(1, 0, 0);
    glLoadIdentity();
    // A static transform is computed on the first update and then kept: moving to x = 5 changes
    // nothing until setTransformDirty forces one recomputation.
    lone.updateWithParent(nullptr, nullptr, nullptr, 0);
    lone.setPositionXYZ(5, 0, 0);
    lone.updateWithParent(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(lone.worldPosition().x(), 1.0f);
    lone.setTransformDirty(true);
    lone.updateWithParent(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(lone.worldPosition().x(), 5.0f);

    auto parent = VelRef<VelObject3D>::adopt(new VelObject3D);
    auto child = VelRef<VelObject3D>::adopt(new VelObject3D);
    auto grandchild = VelRef<VelObject3D>::adopt(new VelObject3D);
    parent->setPositionXYZ(1, 0, 0);
    child->setPositionXYZ(0, 1, 0);
    child->setStaticTransform(true);
    grandchild->setPositionXYZ(0, 0, 1);
    child->addChild(grandchild.get());
    parent->addChild(child.get());
    // Over three updates the grandchild under the static child still lands at (1, 1, 1), the sum
    // of the three positions, so the kept matrix goes on carrying the parent's transform after the
    // first frame.
    for (int frame = 0; frame < 3; ++frame) {
        glLoadIdentity();
        parent->updateWithParent(nullptr, nullptr, nullptr, 0);
        EXPECT_TRUE(grandchild->worldPosition().equals(VelPoint3F(1, 1, 1))) << "frame " << frame;
    }
}

TEST_F(Object3DGLTest, VisibilityFollowsHiddenMeshAndFrustum)
{
    VelRef<VelMesh> quad = makeQuad();
    auto parent = objectWith(quad.get());
    auto child = objectWith(quad.get());
    parent->addChild(child.get());
    camera_->applyProjection();
    parent->hide();
    // A hidden object returns 0 from both update and render, and its child is not counted either.
    EXPECT_EQ(parent->updateWithParent(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(parent->renderWithChildren(), 0);

    VelObject3D empty;
    // An object without a mesh returns 1 from update yet is not visible this frame.
    EXPECT_EQ(empty.updateWithParent(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_FALSE(empty.isVisibleThisFrame());

    const struct {
        uint16_t flags;
        bool visible;
        int result;
    } cases[] = {{0, false, 0}, {0x0008, true, 0}, {0x0010, false, 1}, {0x0018, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        FlaggedObject far;
        far.setMesh(quad.get());
        far.setPositionXYZ(100, 0, 0);
        // A bounding sphere is requested so there is something to test against the frustum.
        far.setCollisionSpheres(VelCollisionSpheres::WantsBoundingSphere);
        far.set(c.flags);
        glLoadIdentity();
        EXPECT_EQ(far.updateWithParent(nullptr, nullptr, nullptr, 0), c.result);
        EXPECT_EQ(far.isVisibleThisFrame(), c.visible);
    }
    // Inside the frustum: visible.
    FlaggedObject near;
    near.setMesh(quad.get());
    near.setCollisionSpheres(VelCollisionSpheres::WantsBoundingSphere);
    glLoadIdentity();
    // At the origin the quad lies inside the frustum: update returns 1 and the object is visible.
    EXPECT_EQ(near.updateWithParent(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_TRUE(near.isVisibleThisFrame());
}


// A light direction and ambient, with the single value every lit colour component is expected to
// take.
struct LightCase {
    const char* what;
    VelPoint3F direction;
    float ambient;
    float expected;
};

TEST_F(Object3DGLTest, LitVertexColoursDoNotCompoundOverUpdates)
{
    // With gray 0.5, light against the normals gives 0.5, and light along them with ambient 0.25
    // gives 0.5 × 0.25 = 0.125; getting the same value after each of three updates shows that lit
    // colours are not multiplied into the previous result.
    const LightCase cases[] = {
        {"lit against the normals", {0, 0, -1}, 0.0f, 0.5f},
        {"light along the normals, ambient 0.25", {0, 0, 1}, 0.25f, 0.125f},
    };
    VelRef<VelMesh> quad = makeQuad();
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto light = VelRef<VelLightDirectional>::adopt(new VelLightDirectional);
        light->setDirection(&c.direction);
        light->setAmbient(c.ambient);
        auto lights = VelRef<VelLightingManager>::adopt(new VelLightingManager);
        lights->addLight(light.get());
        auto o = objectWith(quad.get());
        o->setGray(0.5f);
        o->setColorMode(4);
        o->enableLightingRecursive();
        VelMeshVertexColorsLayer* layer = nullptr;
        for (int update = 0; update < 3; ++update) {
            glLoadIdentity();
            o->updateWithParent(nullptr, lights.get(), nullptr, 0);
            layer = o->vertexColors();
            ASSERT_NE(layer, nullptr);
            // Lit colours are stored with three components per vertex.
            ASSERT_EQ(layer->components(), 3);
            for (uint32_t i = 0; i < layer->count() * 3; ++i)
                ASSERT_NEAR(layer->values()[i], c.expected, 1e-6) << "update " << update << " value " << i;
        }
        // Reused while the layout stays the same.
        glLoadIdentity();
        o->updateWithParent(nullptr, lights.get(), nullptr, 0);
        // The same layer pointer after a fourth update shows the layer is reused, not reallocated.
        EXPECT_EQ(o->vertexColors(), layer);
    }
    // An empty manager lights nothing.
    auto empty = VelRef<VelLightingManager>::adopt(new VelLightingManager);
    EXPECT_EQ(empty->lightAt(0), nullptr);
    auto o = objectWith(quad.get());
    o->enableLightingRecursive();
    glLoadIdentity();
    // With no lights the vertex colours exist but stay at 1.
    o->updateWithParent(nullptr, empty.get(), nullptr, 0);
    ASSERT_NE(o->vertexColors(), nullptr);
    EXPECT_EQ(o->vertexColors()->values()[0], 1.0f);
}

TEST_F(Object3DGLTest, SharedMeshColoursAreTintedFromTheirOriginalValues)
{
    VelRef<VelMesh> quad = makeQuad();
    // The mesh gets its own colour layer of 4 vertices × 3 components, all set to 1.
    ASSERT_EQ(quad->allocVertexColorLayers(1), 0);
    VelMeshVertexColorsLayer* shared = quad->vertexColorLayer(0);
    shared->alloc(4, 3);
    shared->fillOnes();
    auto o = objectWith(quad.get());
    o->setSharesMeshColors(true);
    o->setGray(0.5f);
    o->setColorMode(4);
    for (int change = 0; change < 3; ++change) {
        // Forcing an appearance change makes each update tint again; the shared values stay at 0.5
        // instead of falling to 0.25 and 0.125, so tinting starts from the mesh's original values.
        o->setAppearanceChanged(true);
        glLoadIdentity();
        o->updateWithParent(nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(o->vertexColors(), shared);
        EXPECT_FLOAT_EQ(shared->values()[0], 0.5f) << "change " << change;
    }
    // Leaving the share gives the mesh its values back.
    o->setSharesMeshColors(false);
    EXPECT_FLOAT_EQ(shared->values()[0], 1.0f);
}

TEST_F(Object3DGLTest, DrawsItsMeshWithColourAndAlpha)
{
    VelRef<VelMesh> quad = makeQuad();
    auto o = objectWith(quad.get());
    o->setColor(1, 0, 0, 1);
    frame({o.get()});
    // The centre, covered by the quad, is red; pixel (2, 2), outside the quad, stays black.
    EXPECT_EQ(pixelAt(32, 32)[0], 255);
    EXPECT_EQ(pixelAt(32, 32)[1], 0);
    EXPECT_EQ(pixelAt(2, 2)[0], 0);

    // When VEL_SCENE_FRAME names a file, the frame is saved there as a binary PPM; rows go out
    // from y = 63 down because glReadPixels returns the bottom row first and PPM starts at the
    // top.
    if (const char* path = std::getenv("VEL_SCENE_FRAME")) {
        std::vector<unsigned char> rgb(64 * 64 * 3);
        // Pack alignment 1 keeps each 64-pixel RGB row at 192 bytes with no padding, matching the
        // offsets used below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (FILE* f = std::fopen(path, "wb")) {
            std::fprintf(f, "P6 64 64 255\n");
            for (int y = 63; y >= 0; --y)
                std::fwrite(rgb.data() + y * 64 * 3, 1, 64 * 3, f);
            std::fclose(f);
        }
    }

    // Alpha 0.5 times colour alpha 0.8 over black.
    o->setColor(1, 0, 0, 0.8f);
    o->setAlpha(0.5f);
    frame({o.get()});
    // 0.5 × 0.8 = 0.4 of 255 is 102, allowed to be off by 2.
    EXPECT_NEAR(pixelAt(32, 32)[0], 102, 2);

    // Disabled: neither the object nor its child is drawn.
    auto child = objectWith(quad.get());
    child->setColor(0, 1, 0, 1);
    // The child is offset 0.5 along z, and its green is expected at the centre once the parent is
    // enabled again.
    child->setPositionXYZ(0, 0, 0.5f);
    o->addChild(child.get());
    // Disabling the parent suppresses the whole subtree: the centre has neither red nor green.
    o->disable();
    frame({o.get()});
    EXPECT_EQ(pixelAt(32, 32)[0], 0);
    EXPECT_EQ(pixelAt(32, 32)[1], 0);
    o->enable();
    frame({o.get()});
    EXPECT_EQ(pixelAt(32, 32)[1], 255);
}

TEST_F(Object3DGLTest, ChildMeshesDrawWithArraysOfTheirOwnSize)
{
    // The main mesh is hidden and has green vertex colours for its 4
    // vertices; its child has 8 vertices and a blue material colour.
    VelRef<VelMesh> main = makeQuad(0.1f);
    main->allocVertexColorLayers(1);
    main->vertexColorLayer(0)->alloc(4, 3);
    for (uint32_t i = 0; i < 4; ++i) {
        main->vertexColorLayer(0)->values()[i * 3 + 1] = 1.0f;
    }
    // The main mesh is hidden, so only its child mesh reaches the screen.
    main->setVisible(false);
    VelRef<VelMesh> child = VelRef<VelMesh>::adopt(new VelMesh);
    child->allocVertices(8);
    const float h = 1.0f;
    const VelPoint3F corners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    for (uint32_t i = 0; i < 8; ++i)
        child->vertices()[i] = corners[i % 4];
    child->allocTriangles(2);
    // These triangles use vertices 4 to 7, which exist only in the child's 8-vertex array, so the
    // child must be drawn with arrays sized for itself rather than for the main mesh's 4 vertices.
    child->triangles()[0].set(4, 5, 6);
    child->triangles()[1].set(4, 6, 7);
    child->setMaterialColorRGBA(0, 0, 1, 1);
    main->addChild(child.get());

    auto o = objectWith(main.get());
    frame({o.get()});
    // The object's vertex colour layer exists even though the main mesh is hidden.
    ASSERT_NE(o->vertexColors(), nullptr);
    const auto centre = pixelAt(32, 32);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 0);
    // Pure blue comes from the child's material colour, not from the main mesh's green vertex
    // colours.
    EXPECT_EQ(centre[2], 255);
    // The restore ran although the main mesh drew nothing.
    GLboolean mask = GL_FALSE;
    // Depth writes and the depth test are expected to be on once the frame ends.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

struct LayerSpec {
    bool enabled;
    int16_t texIndex;
};

struct TextureCase {
    const char* what;
    std::vector<LayerSpec> layers;
    std::array<unsigned char, 3> centre;
};

TEST_F(Object3DGLTest, TextureLayersDrawAsPasses)
{
    defaultTextureShareMode = 1;
    // Each case lists layers in order with the texture index each uses; textures 0, 1 and 2 are
    // red, green and blue. The centre should show green when index 1 is the last enabled pass, red
    // for index -1, and white when index 7 names no texture and the quad draws untextured.
    const TextureCase cases[] = {
        {"second pass at equal depth", {{true, 0}, {true, 1}}, {0, 255, 0}},
        {"disabled layer skipped", {{true, 0}, {false, 2}, {true, 1}}, {0, 255, 0}},
        {"disabled last layer", {{true, 1}, {false, 0}}, {0, 255, 0}},
        {"index -1 with an empty list", {{true, -1}}, {255, 0, 0}},
        {"missing texture untextured", {{true, 7}}, {255, 255, 255}},
    };
    VelRef<VelTexture> red = solidTexture(255, 0, 0);
    VelRef<VelTexture> green = solidTexture(0, 255, 0);
    VelRef<VelTexture> blue = solidTexture(0, 0, 255);
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.what);
        VelRef<VelMesh> quad = makeQuad();
        // Three texture slots; layers refer to them by index.
        quad->allocTextures(3);
        quad->setTexture(0, red.get());
        quad->setTexture(1, green.get());
        quad->setTexture(2, blue.get());
        quad->allocTextureLayers(uint16_t(c.layers.size()));
        for (size_t i = 0; i < c.layers.size(); ++i) {
            VelMeshTextureLayer* layer = quad->textureLayer(uint32_t(i));
            layer->allocUVs(4);
            layer->setEnabled(c.layers[i].enabled);
            layer->setTexIndex(c.layers[i].texIndex);
        }
        auto o = objectWith(quad.get());
        // Blending is off, so a later pass replaces the colour below instead of mixing with it.
        o->setBlending(VelObject3D::BlendNone);
        frame({o.get()});
        const auto p = pixelAt(32, 32);
        EXPECT_EQ(p[0], c.centre[0]);
        EXPECT_EQ(p[1], c.centre[1]);
        EXPECT_EQ(p[2], c.centre[2]);
    }
}

TEST_F(Object3DGLTest, AdditiveObjectsWriteNoDepth)
{
    VelRef<VelMesh> quad = makeQuad();
    auto front = objectWith(quad.get());
    front->setColor(1, 0, 0, 1);
    front->setBlending(VelObject3D::BlendAdditive);
    auto back = objectWith(quad.get());
    back->setColor(0, 1, 0, 1);
    back->setBlending(VelObject3D::BlendNone);
    back->setPositionXYZ(0, 0, -1);
    // front is drawn first at z 0, additive; back is opaque at z -1.
    frame({front.get(), back.get()});
    EXPECT_EQ(pixelAt(32, 32)[1], 255);  // the far object passed the depth test
    // Back drew over the additive front, so no red is left at the centre.
    EXPECT_EQ(pixelAt(32, 32)[0], 0);

    // With blending off, front writes depth and back is rejected, so red remains.
    front->setBlending(VelObject3D::BlendNone);
    frame({front.get(), back.get()});
    EXPECT_EQ(pixelAt(32, 32)[0], 255);
    EXPECT_EQ(pixelAt(32, 32)[1], 0);
}

}  // namespace

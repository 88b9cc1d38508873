/*
 * Tests the run-time mesh types built over a source VelMesh and the vertex-colour layer's
 * lighting. These cover a mutable mesh's update flags, a modifiable mesh that copies only the
 * parts given to its constructor and reads the rest from its source, and a shaped mesh that blends
 * named shapes by weight. Setting a source retains it, and clearing or replacing it releases it,
 * which the retain counts track. The shaped mesh rebuilds lazily: a change marks needsUpdate, and
 * reading vertices() performs the blend and clears the mark. The lighting tests pin result codes
 * and keep colours between 0 and 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/VelLight.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "graphics/VelMutableMesh.h"
#include "graphics/VelShapedMesh.h"
#include "graphics/VelTexture.h"
#include "io/VelHash.h"
#include "math/VelGLMatrix4x4.h"
#include "graphics/MeshTestUtil.h"

namespace {

using veltest::samePoint;
using veltest::setTriangles;
using veltest::setVertices;

class RunTimeMesh : public veltest::MeshSuite {};

// A source of 8 vertices, 12 triangles and one texture layer.
VelMesh* makeSource()
{
    auto* mesh = new VelMesh;
    mesh->allocVertices(8);
    // Each vertex gets x equal to its index, so a copy and the source can be told apart after
    // edits.
    for (uint32_t i = 0; i < 8; ++i)
        mesh->vertices()[i].set(float(i), 0, 0);
    mesh->allocTriangles(12);
    mesh->allocTextureLayers(1);
    mesh->textureLayer(0)->allocUVs(8);
    mesh->allocTextures(1);
    // The source is flagged hidden so the modifiable mesh can show that isVisible answers from its
    // own flags while flags() reports the source's.
    mesh->setFlags(VelMesh::FlagShareable | VelMesh::FlagHidden);
    return mesh;
}

TEST_F(RunTimeMesh, MutableRefreshesOnceWhenMarked)
{
    VelMutableMesh mesh;
    EXPECT_EQ(mesh.meshKind(), 3u);
    EXPECT_TRUE(mesh.isMutable());
    EXPECT_TRUE(mesh.needsUpdate());
    // A new mutable mesh starts marked, so the first refresh does work and returns 1. The mark is
    // then cleared, and the second call returns 0.
    EXPECT_EQ(mesh.refreshGeometry(), 1);
    EXPECT_EQ(mesh.refreshGeometry(), 0);
    mesh.addUpdateFlags(0x5);
    EXPECT_EQ(mesh.updateFlags(), 0x5);
    EXPECT_TRUE(mesh.needsUpdate());
    // Removing 0x1 from 0x5 clears just that bit, leaving 0x4.
    mesh.removeUpdateFlags(0x1);
    EXPECT_EQ(mesh.updateFlags(), 0x4);
}

TEST_F(RunTimeMesh, ModifiableOwnsOnlyTheFlaggedParts)
{
    VelMesh* source = makeSource();
    auto* mesh = new VelModifiableMesh(VelMesh::PartVertices);
    EXPECT_EQ(mesh->meshKind(), 7u);
    // Setting a new source returns 1 and retains it, so the source's count goes from 1 to 2.
    // Clearing the source later brings it back to 1.
    EXPECT_EQ(mesh->setSourceMesh(source), 1);
    EXPECT_EQ(source->retainCount(), 2);
    EXPECT_EQ(mesh->vertexCount(), 8u);
    // Only the vertices, the part passed to the constructor, are copied; triangles come straight
    // from the source's storage.
    EXPECT_NE(mesh->vertices(), source->vertices()) << "own copy";
    EXPECT_EQ(mesh->triangleCount(), 12u);
    EXPECT_EQ(mesh->triangles(), source->triangles()) << "read through";
    mesh->vertices()[0].set(9, 9, 9);
    EXPECT_TRUE(samePoint(source->vertices()[0], 0, 0, 0));
    EXPECT_EQ(mesh->flags(), source->flags()) << "a source's flags";
    EXPECT_TRUE(mesh->isVisible()) << "the own flags say visible";

    auto* texture = new VelTexture;
    // The mesh has no textures of its own, so setTexture writes into the source's slot 0.
    EXPECT_EQ(mesh->setTexture(0, texture), 1);
    EXPECT_EQ(source->texture(0), texture) << "without own textures the source's slot changes";

    mesh->setNeedsUpdate(false);
    // Passing the source it already has returns 0 and leaves both the mark and the edited vertex
    // alone; restore is what copies the source's vertices back.
    EXPECT_EQ(mesh->setSourceMesh(source), 0);
    EXPECT_FALSE(mesh->needsUpdate()) << "the same source: no restore";
    mesh->restore(VelMesh::PartVertices);
    EXPECT_TRUE(samePoint(mesh->vertices()[0], 0, 0, 0));

    // With no source the triangle count drops to 0, while the own vertex copy keeps its 8 entries.
    EXPECT_EQ(mesh->setSourceMesh(nullptr), 1);
    EXPECT_EQ(source->retainCount(), 1);
    EXPECT_EQ(mesh->triangleCount(), 0u) << "every getter answers from the own side";
    EXPECT_EQ(mesh->vertexCount(), 8u);
    velRelease(mesh);
    velRelease(source);
    velRelease(texture);
}

TEST_F(RunTimeMesh, OffsetsAreMeasuredFromTheSource)
{
    VelMesh* source = makeSource();
    source->textureLayer(0)->setUV(0, 0.5f, 0.5f);
    auto* mesh = new VelModifiableMesh(VelMesh::PartTextureLayers);
    mesh->setSourceMesh(source);
    const float du = 0.25f;
    // Each U offset is applied to the source's u, not the current one. Two offsets of 0.25 from
    // 0.5 give 0.75, not 1.0.
    mesh->handleMessage(nullptr, VelMesh::PropertyUOffset, 0, &du);
    mesh->handleMessage(nullptr, VelMesh::PropertyUOffset, 0, &du);
    EXPECT_TRUE(mesh->textureLayer(0)->uvs()[0].equals(0.75f, 0.5f));
    EXPECT_TRUE(source->textureLayer(0)->uvs()[0].equals(0.5f, 0.5f));

    // A target layer longer than its source's is walked only as far as
    // the source goes.
    mesh->textureLayer(0)->allocUVs(20);
    const VelPoint2F d(1.0f, 2.0f);
    // The UV offset (1, 2) moves the first uv from the source's (0.5, 0.5) to (1.5, 2.5). Entries
    // 8 to 19 have no source uv and keep their zeros.
    mesh->handleMessage(nullptr, VelMesh::PropertyUVOffset, 0, &d);
    EXPECT_TRUE(mesh->textureLayer(0)->uvs()[0].equals(1.5f, 2.5f));
    EXPECT_TRUE(mesh->textureLayer(0)->uvs()[19].equals(0.0f, 0.0f));
    const float dv = 1.0f;
    // A V offset rewrites only v from the source, 0.5 + 1 = 1.5. The u of 1.5 set by the UV offset
    // stays.
    mesh->handleMessage(nullptr, VelMesh::PropertyVOffset, 0, &dv);
    EXPECT_TRUE(mesh->textureLayer(0)->uvs()[0].equals(1.5f, 1.5f));
    velRelease(mesh);
    velRelease(source);
}

// A source whose shape "up" lifts vertex 1 by 2 and has its normals.
VelMesh* makeShapedSource()
{
    auto* mesh = new VelMesh;
    // Vertex 1 sits at (1, 0, 0), and shape "up" places it at (1, 2, 0); shape 1 is only given a
    // name.
    setVertices(mesh, {VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0)});
    mesh->allocVertexNormals(3);
    mesh->allocShapes(2);
    VelMeshShape* up = mesh->shape(0);
    up->setName("up");
    up->alloc(VelMeshShape::PartVertices, 3);
    up->vertices()[1].set(1, 2, 0);
    up->vertices()[2].set(0, 1, 0);
    mesh->shape(1)->setName("other");
    return mesh;
}

TEST_F(RunTimeMesh, ShapedBlendsWeightedShapes)
{
    VelMesh* source = makeShapedSource();
    auto* mesh = new VelShapedMesh(0x1FFF);
    EXPECT_EQ(mesh->meshKind(), 15u);
    // Without a source, setting a weight fails with -1.
    EXPECT_EQ(mesh->setShapeWeight("up", 1.0f), -1) << "no source";
    ASSERT_EQ(mesh->setSourceMesh(source), 1);
    const struct {
        float weight;
        float y;
    } cases[] = {{0.5f, 1.0f}, {1.0f, 2.0f}, {-1.0f, 0.0f}, {2.0f, 4.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(mesh->setShapeWeight("up", c.weight), 0);
        EXPECT_TRUE(mesh->needsUpdate());
        // Reading vertices() performs the pending blend, so needsUpdate is true just before the
        // read and false after it.
        EXPECT_FLOAT_EQ(mesh->vertices()[1].y(), c.y) << "weight " << c.weight;
        EXPECT_FALSE(mesh->needsUpdate());
    }
    // An unknown name returns -2 and adds nothing, so the count stays at 1, the weight for "up".
    EXPECT_EQ(mesh->setShapeWeight("missing", 1.0f), -2);
    EXPECT_EQ(mesh->shapeWeightCount(), 1u);
    // Setting by the djb2 hash of a shape the source has returns 1, where the by-name calls above
    // returned 0.
    EXPECT_EQ(mesh->setShapeWeightByHash(djb2Hash("other"), 0.5f), 1);
    mesh->rebuildNow(0.0f);
    // rebuildNow consumes the mark first, so repeating the current weight of 2.0 can be seen to
    // mark nothing.
    EXPECT_EQ(mesh->setShapeWeight("up", 2.0f), 0);
    EXPECT_FALSE(mesh->needsUpdate()) << "the same weight marks nothing";
    mesh->setShapeWeightAt(0, 2.0f);
    EXPECT_TRUE(mesh->needsUpdate()) << "by index it always marks";
    // Triangles are not copied; the shaped mesh hands out the source's array.
    EXPECT_EQ(mesh->triangles(), source->triangles());

    mesh->clearShapeWeights();
    // Clearing the weights does not re-blend, so vertex 1 keeps the y of 4 from the last weight of
    // 2.
    EXPECT_FLOAT_EQ(mesh->vertices()[1].y(), 4.0f) << "the last blend stays";
    velRelease(mesh);
    velRelease(source);
}

TEST_F(RunTimeMesh, ShapedSurvivesShortShapesAndAGrowingSource)
{
    VelMesh* source = makeShapedSource();
    // The shape covers two of three vertices only.
    source->shape(0)->alloc(VelMeshShape::PartVertices, 2);
    source->shape(0)->vertices()[1].set(1, 2, 0);
    auto* mesh = new VelShapedMesh(VelMesh::PartVertices);
    mesh->setSourceMesh(source);
    mesh->setShapeWeight("up", 1.0f);
    EXPECT_FLOAT_EQ(mesh->vertices()[1].y(), 2.0f);
    // Vertex 2 has no shape entry and keeps the source's y of 1.
    EXPECT_FLOAT_EQ(mesh->vertices()[2].y(), 1.0f);

    // The source grows after setSourceMesh: the blend takes the new length.
    setVertices(source, {VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0), VelPoint3F(5, 5, 5),
                         VelPoint3F(6, 6, 6)});
    // After the source grows to five vertices, a re-blend marked by index yields five vertices.
    // Vertex 4, beyond both the old length and the shape, comes out as the source's (6, 6, 6).
    mesh->setShapeWeightAt(0, 1.0f);
    const VelPoint3F* blended = mesh->vertices();
    ASSERT_EQ(mesh->vertexCount(), 5u);
    EXPECT_TRUE(samePoint(blended[4], 6, 6, 6));
    EXPECT_FLOAT_EQ(mesh->vertices()[1].y(), 2.0f);

    // With update flags 1 only, the vertex normals are the own (absent) ones.
    EXPECT_EQ(mesh->vertexNormals(), nullptr);
    auto* other = makeShapedSource();
    // Switching to another source returns 1, drops every weight and shows that source's unblended
    // vertex 1 at (1, 0, 0).
    ASSERT_EQ(mesh->setSourceMesh(other), 1);
    EXPECT_EQ(mesh->shapeWeightCount(), 0u);
    EXPECT_TRUE(samePoint(mesh->vertices()[1], 1, 0, 0));
    velRelease(mesh);
    velRelease(other);
    velRelease(source);
}

TEST_F(RunTimeMesh, ShadeUsesTheFirstTriangleOfEachVertex)
{
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(), VelPoint3F(), VelPoint3F(), VelPoint3F()});
    setTriangles(&mesh, {VelPoint3I(0, 1, 2), VelPoint3I(1, 2, 3)});
    mesh.allocFaceNormals(2);
    mesh.faceNormals()[0].set(0, 0, 1);   // along the direction: ambient
    mesh.faceNormals()[1].set(0, 0, -1);  // against it: full
    VelMeshVertexColorsLayer layer;
    // Four vertices of four values each, so vertex v's red is at index 4v and its alpha at 4v + 3.
    layer.alloc(4, 4);
    layer.fillOnes();
    const VelPoint3F direction(0, 0, 1);
    // With an ambient of 0.25, a face normal along the direction gives 0.25 and one against it
    // gives 1. Vertex 3 is only in the second triangle, so it gets 1.
    ASSERT_EQ(layer.shade(&direction, &mesh, VelMeshVertexColorsLayer::ShadeFaceNormals, 0.25f), 0);
    EXPECT_FLOAT_EQ(layer.values()[4], 0.25f) << "vertex 1 takes the first triangle's factor";
    EXPECT_FLOAT_EQ(layer.values()[12], 1.0f);
    EXPECT_FLOAT_EQ(layer.values()[7], 1.0f) << "alpha is not a colour channel";

    mesh.allocVertexNormals(4);
    mesh.vertexNormals()[0].set(0, 0, 1);
    mesh.vertexNormals()[1].set(0, 0, -1);
    mesh.vertexNormals()[2].set(1, 0, 0);
    layer.fillOnes();
    // The expected factors fit ambient + (1 − ambient) × (1 − n·d) / 2. Here n·d = 1 gives 0.25,
    // −1 gives 1, and vertex 2's perpendicular normal gives 0.25 + 0.75 × 0.5 = 0.625.
    ASSERT_EQ(layer.shade(&direction, &mesh, VelMeshVertexColorsLayer::ShadeVertexNormals, 0.25f), 0);
    EXPECT_FLOAT_EQ(layer.values()[0], 0.25f);
    EXPECT_FLOAT_EQ(layer.values()[4], 1.0f);
    EXPECT_FLOAT_EQ(layer.values()[8], 0.625f);

    const VelPoint3F zero;
    // The pinned codes are −1 for a zero direction or a null mesh, −3 for mode 0, −2 for a layer
    // with no values, and 1 rather than 0 for an ambient of 1.0.
    EXPECT_EQ(layer.shade(&zero, &mesh, 4, 0.25f), -1);
    EXPECT_EQ(layer.shade(&direction, nullptr, 4, 0.25f), -1);
    EXPECT_EQ(layer.shade(&direction, &mesh, 4, 1.0f), 1);
    EXPECT_EQ(layer.shade(&direction, &mesh, 0, 0.25f), -3);
    VelMeshVertexColorsLayer empty;
    EXPECT_EQ(empty.shade(&direction, &mesh, 4, 0.25f), -2);
}

// A light with a direction and an ambient level.
class TestLight : public VelLight {
public:
    VelPoint3F* direction() override { return &direction_; }
    float ambient() const override { return 0.5f; }
    // Public so a test can re-aim the light; it defaults to unit +z.
    VelPoint3F direction_{0, 0, 1};
};

TEST_F(RunTimeMesh, ApplyLightMultipliesSharedVerticesOncePerFace)
{
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(), VelPoint3F(), VelPoint3F(), VelPoint3F()});
    setTriangles(&mesh, {VelPoint3I(0, 1, 2), VelPoint3I(1, 2, 3)});
    mesh.allocFaceNormals(2);
    mesh.faceNormals()[0].set(0, 0, -1);
    mesh.faceNormals()[1].set(0, 0, -1);
    VelMeshVertexColorsLayer layer;
    layer.alloc(4, 3);
    // Three values per vertex, so vertex v's first channel is at index 3v.
    layer.setGray(0.8f);
    TestLight light;
    light.direction_.set(0, 0, 0.5f);
    ASSERT_EQ(layer.applyLight(&light, &mesh, nullptr), 0);
    // d = -0.5, k = 0.5 + 0.5 * 0.5 = 0.75; vertex 1 takes it twice.
    EXPECT_FLOAT_EQ(layer.values()[0], 0.6f);
    // Vertex 1 is multiplied by 0.75 once per face, 0.8 × 0.75 × 0.75 = 0.45, while vertices 0 and
    // 3 each get 0.8 × 0.75 = 0.6.
    EXPECT_FLOAT_EQ(layer.values()[3], 0.45f);
    EXPECT_FLOAT_EQ(layer.values()[9], 0.6f);

    // Turning face 0's normal along the light drops vertex 0, which only face 0 covers, to 0.
    mesh.faceNormals()[0].set(0, 0, 1);
    layer.setGray(1.0f);
    ASSERT_EQ(layer.applyLight(&light, &mesh, nullptr), 0);
    EXPECT_FLOAT_EQ(layer.values()[0], 0.0f) << "a face along the light turns black";

    // A transform turning the object upside down turns the light with it.
    VelGLMatrix4x4 flip;
    flip.setIdentity();
    // In the column-major 4×4 layout, entries 5 and 10 are the y and z diagonal, so this matrix
    // negates y and z.
    flip.data()[5] = -1;
    flip.data()[10] = -1;
    mesh.allocVertexNormals(4);
    for (uint32_t i = 0; i < 4; ++i)
        mesh.vertexNormals()[i].set(0, 0, 1);
    layer.setGray(1.0f);
    ASSERT_EQ(layer.applyLight(&light, &mesh, &flip), 0);
    EXPECT_FLOAT_EQ(layer.values()[0], 1.0f) << "L becomes (0, 0, -1): fully lit";

    VelLight none;
    // The base VelLight gives −2, a null light gives −1, and a bare mesh with no normals gives −3.
    EXPECT_EQ(layer.applyLight(&none, &mesh, nullptr), -2);
    EXPECT_EQ(layer.applyLight(nullptr, &mesh, nullptr), -1);
    VelMesh bare;
    EXPECT_EQ(layer.applyLight(&light, &bare, nullptr), -3);
}

TEST_F(RunTimeMesh, HugeNormalsLeaveColoursInRange)
{
    // Normals from a file need not be unit length; repeated lighting must
    // still leave colours a file can hold.
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(), VelPoint3F(), VelPoint3F()});
    setTriangles(&mesh, {VelPoint3I(0, 1, 2)});
    mesh.allocVertexNormals(3);
    // 3.3e38 is close to the largest float, so squaring or adding these components goes past float
    // range.
    mesh.vertexNormals()[0].set(0, 0, 3.3e38f);
    mesh.vertexNormals()[1].set(0, 0, -3.3e38f);
    mesh.vertexNormals()[2].set(3.3e38f, 3.3e38f, 3.3e38f);
    mesh.allocFaceNormals(1);
    mesh.faceNormals()[0].set(0, 0, -3.3e38f);
    VelMeshVertexColorsLayer layer;
    layer.alloc(3, 3);
    layer.fillOnes();
    const VelPoint3F direction(0, 0, 1);
    TestLight light;
    // Three rounds of shading and lighting feed each result into the next call.
    for (int round = 0; round < 3; ++round) {
        layer.shade(&direction, &mesh, VelMeshVertexColorsLayer::ShadeVertexNormals, 0.2f);
        layer.applyLight(&light, &mesh, nullptr);
    }
    VelMesh faces;
    setVertices(&faces, {VelPoint3F(), VelPoint3F(), VelPoint3F()});
    setTriangles(&faces, {VelPoint3I(0, 1, 2)});
    faces.allocFaceNormals(1);
    faces.faceNormals()[0].set(0, 0, -3.3e38f);
    layer.applyLight(&light, &faces, nullptr);
    layer.shade(&direction, &faces, VelMeshVertexColorsLayer::ShadeFaceNormals, 0.2f);
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_TRUE(layer.values()[i] >= 0.0f && layer.values()[i] <= 1.0f) << i << ": " << layer.values()[i];
    EXPECT_FLOAT_EQ(layer.values()[3], 1.0f) << "against the light stays fully lit";
}

TEST_F(RunTimeMesh, LightingNeverWritesPastTheLayer)
{
    // Normals and triangles for more vertices than the layer holds.
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(), VelPoint3F(), VelPoint3F(), VelPoint3F()});
    // The triangle names vertex 3 while the layer holds only two vertices, so both the triangle
    // walk and the four vertex normals reach beyond it.
    setTriangles(&mesh, {VelPoint3I(0, 1, 3)});
    mesh.allocFaceNormals(1);
    mesh.faceNormals()[0].set(0, 0, -1);
    VelMeshVertexColorsLayer layer;
    layer.alloc(2, 3);
    layer.fillOnes();
    TestLight light;
    // Each call must still return 0, and the layer's two entries bound what may be written.
    EXPECT_EQ(layer.applyLight(&light, &mesh, nullptr), 0);
    const VelPoint3F direction(0, 0, 1);
    EXPECT_EQ(layer.shade(&direction, &mesh, VelMeshVertexColorsLayer::ShadeFaceNormals, 0.0f), 0);
    mesh.allocVertexNormals(4);
    EXPECT_EQ(layer.applyLight(&light, &mesh, nullptr), 0);
    EXPECT_EQ(layer.shade(&direction, &mesh, VelMeshVertexColorsLayer::ShadeVertexNormals, 0.0f), 0);
}

}  // namespace

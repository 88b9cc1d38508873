/*
 * Tests for the mesh class against the global mesh container that the MeshSuite fixture exposes.
 * They cover registration on construction and removal on release, and the return codes of the
 * layer, texture, shape and child arrays. They also cover geometry helpers for bounds, spheres and
 * face normals, share-mode creation and lookup, copying by part mask, and part selection.
 * Reference counts are checked through retainCount after each call that may retain or release, and
 * each test releases the heap meshes and textures it makes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/VelPropertyMap.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshPartSelection.h"
#include "graphics/VelMeshSpheres.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelCollisionSpheres.h"
#include "math/VelColor4F.h"
#include "math/VelFace3F.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelVolumes.h"
#include "graphics/MeshTestUtil.h"

namespace {

using veltest::setTriangles;
using veltest::setVertices;

// The fixture supplies meshContainer() and meshesBefore_, the size the container returns to once
// the test's mesh is released.
class Mesh : public veltest::MeshSuite {};

TEST_F(Mesh, RegistersForItsLifetime)
{
    auto* mesh = new VelMesh;
    // Construction appends the mesh to the container, and release takes it out again.
    EXPECT_EQ(meshContainer().back(), mesh);
    EXPECT_EQ(mesh->meshKind(), 1u);
    EXPECT_FALSE(mesh->isMutable());
    velRelease(mesh);
    EXPECT_EQ(meshContainer().size(), meshesBefore_);
}

TEST_F(Mesh, LayerAllocationCodes)
{
    VelMesh mesh;
    // The first allocation answers 0. The same count again answers 2 and keeps the layer objects.
    // A different nonzero count is refused with -1 and the count stays 2. Zero frees the array and
    // answers 1.
    ASSERT_EQ(mesh.allocTextureLayers(2), 0);
    VelMeshTextureLayer* first = mesh.textureLayer(0);
    EXPECT_EQ(mesh.allocTextureLayers(2), 2);
    EXPECT_EQ(mesh.textureLayer(0), first) << "existing layers stay";
    EXPECT_EQ(mesh.allocTextureLayers(3), -1);
    EXPECT_EQ(mesh.textureLayerCount(), 2);
    EXPECT_EQ(mesh.allocTextureLayers(0), 1);
    EXPECT_EQ(mesh.textureLayers(), nullptr);
    EXPECT_EQ(mesh.textureLayer(0), nullptr);
    ASSERT_EQ(mesh.allocVertexColorLayers(1), 0);
    EXPECT_EQ(mesh.allocVertexColorLayers(1), 2);
    ASSERT_EQ(mesh.allocShapes(2), 0);
    // New shapes start with no vertices.
    EXPECT_EQ(mesh.shape(1)->vertices(), nullptr);
    // Zero vertices answers 0 and leaves the array null.
    EXPECT_EQ(mesh.allocVertices(0), 0);
    EXPECT_EQ(mesh.vertices(), nullptr);
}

TEST_F(Mesh, SetTextureCountsReferences)
{
    VelMesh mesh;
    auto* t = new VelTexture;
    EXPECT_EQ(mesh.setTexture(0, t), -1) << "no texture array";
    mesh.allocTextures(2);
    // Index 2 of a two-slot array and index -1 are both refused.
    EXPECT_EQ(mesh.setTexture(2, t), -1);
    EXPECT_EQ(mesh.setTexture(-1, t), -1);
    // A change answers 1 and retains, so the count of 2 is the test's reference plus the mesh's.
    // Setting the same texture again answers 0 without another retain; null answers 1 and
    // releases.
    EXPECT_EQ(mesh.setTexture(1, t), 1);
    EXPECT_EQ(t->retainCount(), 2);
    EXPECT_EQ(mesh.setTexture(1, t), 0);
    EXPECT_EQ(t->retainCount(), 2);
    EXPECT_EQ(mesh.setTexture(1, nullptr), 1);
    EXPECT_EQ(t->retainCount(), 1);
    mesh.setTexture(0, t);
    mesh.allocTextures(1);
    EXPECT_EQ(t->retainCount(), 1) << "reallocating releases the held textures";
    velRelease(t);
}

TEST_F(Mesh, ShapeLookups)
{
    VelMesh mesh;
    mesh.allocShapes(3);
    mesh.shape(1)->setName("smile");
    mesh.shape(2)->setName("smile");
    // Both shapes share the name, and the lower index, 1, is returned; no match and a null name
    // both answer -2.
    EXPECT_EQ(mesh.shapeIndexByName("smile"), 1);
    EXPECT_EQ(mesh.shapeIndexByName("frown"), -2);
    EXPECT_EQ(mesh.shapeIndexByName(nullptr), -2);
    EXPECT_EQ(mesh.shapeIndexByHash(0), 0) << "an unnamed shape counts as hash 0";
    EXPECT_EQ(mesh.shapeByHash(mesh.shape(1)->hash()), mesh.shape(1));
    EXPECT_EQ(mesh.shapeByName("frown"), nullptr);
    // findMeshShape looks up a shape hash across the registered meshes, and the second argument is
    // a share mode; with 3, this mesh's shape is found.
    EXPECT_EQ(findMeshShape(mesh.shape(1)->hash(), 3), mesh.shape(1));
    EXPECT_EQ(findMeshShape(mesh.shape(1)->hash(), 1), nullptr) << "the mesh is not shareable";
    // Hash 0 finds nothing in the global search with mode 3, unlike shapeIndexByHash on the mesh
    // itself.
    EXPECT_EQ(findMeshShape(0, 3), nullptr);
}

TEST_F(Mesh, ChildrenAreRetainedAndTheListFreedWhenEmpty)
{
    VelMesh parent;
    auto* a = new VelMesh;
    auto* b = new VelMesh;
    auto* c = new VelMesh;
    parent.addChild(a);
    // Inserting at 0 puts b first, giving the order b, a, c.
    parent.insertChild(b, 0);
    parent.insertChild(c, 99);
    EXPECT_EQ(parent.childCount(), 3u);
    EXPECT_EQ(parent.child(0), b);
    EXPECT_EQ(parent.lastChild(), c) << "past the end appends";
    // Each child holds one extra reference while it is attached.
    EXPECT_EQ(a->retainCount(), 2);
    EXPECT_EQ(parent.childIndex(a), 1);
    // A mesh that is not a child answers -2, and null answers -1.
    EXPECT_EQ(parent.childIndex(&parent), -2);
    EXPECT_EQ(parent.childIndex(nullptr), -1);
    parent.removeChild(a);
    // removeChildAt(0) removes b; after c goes too, no child is left and the list pointer becomes
    // null.
    parent.removeChildAt(0);
    parent.removeChild(c);
    EXPECT_EQ(parent.children(), nullptr);
    EXPECT_EQ(parent.childCount(), 0u);
    for (VelMesh* m : {a, b, c}) {
        EXPECT_EQ(m->retainCount(), 1);
        velRelease(m);
    }
}

TEST_F(Mesh, MaterialColourAndFlags)
{
    VelMesh mesh;
    // activeMaterialColor is non-null only while a colour is set and enabled; materialColor
    // returns the stored colour either way.
    EXPECT_EQ(mesh.activeMaterialColor(), nullptr);
    mesh.setMaterialColorRGBA(1, 0, 0, 1);
    mesh.setMaterialColorEnabled(false);
    EXPECT_EQ(mesh.activeMaterialColor(), nullptr);
    ASSERT_NE(mesh.materialColor(), nullptr);
    mesh.setMaterialColorEnabled(true);
    EXPECT_TRUE(mesh.activeMaterialColor()->equals(1, 0, 0, 1));
    mesh.setVisible(false);
    EXPECT_FALSE(mesh.isVisible());
    // Hiding sets FlagHidden and no other bit.
    EXPECT_EQ(mesh.flags(), VelMesh::FlagHidden);
    mesh.setMaterialColor(nullptr);
    EXPECT_EQ(mesh.materialColor(), nullptr);
}

TEST_F(Mesh, TextureCoordinateOffsetsAccumulate)
{
    VelMesh mesh;
    mesh.allocTextureLayers(1);
    mesh.textureLayer(0)->allocUVs(2);
    const float du = 0.25f;
    // A U-offset message adds its float to U in layer 0, so two offsets of 0.25 move uv1 from (0,
    // 0) to (0.5, 0).
    mesh.handleMessage(nullptr, VelMesh::PropertyUOffset, 0, &du);
    mesh.handleMessage(nullptr, VelMesh::PropertyUOffset, 0, &du);
    EXPECT_TRUE(mesh.textureLayer(0)->uvs()[1].equals(0.5f, 0.0f));
    const VelPoint2F d(0.5f, 1.0f);
    // uv0 goes from (0.5, 0) by (0.5, 1.0) to (1.0, 1.0), then by 0.25 in V to (1.0, 1.25).
    mesh.handleMessage(nullptr, VelMesh::PropertyUVOffset, 0, &d);
    mesh.handleMessage(nullptr, VelMesh::PropertyVOffset, 0, &du);
    EXPECT_TRUE(mesh.textureLayer(0)->uvs()[0].equals(1.0f, 1.25f));
    // A third argument of 5 with only one layer, a null value and an unknown property number all
    // leave the coordinates unchanged.
    mesh.handleMessage(nullptr, VelMesh::PropertyUOffset, 5, &du);
    mesh.handleMessage(nullptr, VelMesh::PropertyUOffset, 0, nullptr);
    mesh.handleMessage(nullptr, 99, 0, &du);
    EXPECT_TRUE(mesh.textureLayer(0)->uvs()[0].equals(1.0f, 1.25f));
}

TEST_F(Mesh, SpheresAreComputedOnceAndCached)
{
    VelMesh mesh;
    // Without vertices no sphere exists, even when asked to compute one.
    EXPECT_EQ(mesh.boundingSphere(false), nullptr);
    EXPECT_EQ(mesh.boundingSphere(true), nullptr) << "no vertices";
    setVertices(&mesh, {VelPoint3F(0, 0, 0), VelPoint3F(2, 0, 0), VelPoint3F(0, 4, 0)});
    // The bounding sphere sits at the box centre (1, 2, 0), with half the box diagonal, sqrt(2*2 +
    // 4*4)/2, as its radius; later calls return the same cached object.
    VelSphereF* bounding = mesh.boundingSphere(true);
    ASSERT_NE(bounding, nullptr);
    EXPECT_TRUE(veltest::samePoint(*bounding->center(), 1, 2, 0));
    EXPECT_FLOAT_EQ(bounding->radius(), std::sqrt(20.0f) / 2);
    EXPECT_EQ(mesh.boundingSphere(false), bounding);
    ASSERT_EQ(mesh.ensureProperties(), 0);
    mesh.properties()->setFloat("collision_sphere_scale", 0.5f);
    // The collision sphere is centred at the origin, with the farthest vertex distance times
    // collision_sphere_scale as its radius: 4 times 0.5 gives 2.
    VelSphereF* collision = mesh.collisionSphere(true);
    ASSERT_NE(collision, nullptr);
    EXPECT_FLOAT_EQ(collision->radius(), 2.0f);
    EXPECT_TRUE(collision->center()->isZero());
    mesh.scaleVertices(2.0f);
    EXPECT_FLOAT_EQ(mesh.collisionSphere(true)->radius(), 2.0f) << "cached";
    EXPECT_TRUE(veltest::samePoint(mesh.vertices()[1], 4, 0, 0));

    VelMesh single;
    setVertices(&single, {VelPoint3F(1, 2, 3)});
    // A single vertex gives a zero bounding radius. With no properties set, the collision radius
    // is the vertex's distance from the origin, sqrt(1 + 4 + 9).
    EXPECT_FLOAT_EQ(single.boundingSphere(true)->radius(), 0.0f);
    EXPECT_FLOAT_EQ(single.collisionSphere(true)->radius(), std::sqrt(14.0f));
}

TEST_F(Mesh, BoundsTakeEveryVertex)
{
    VelMesh mesh;
    VelBox3F box(1, 1, 1, 2, 2, 2);
    // boundingBox overwrites the box passed in, here replacing (1,1,1)-(2,2,2).
    mesh.boundingBox(&box);
    EXPECT_TRUE(box.min()->isZero());
    EXPECT_TRUE(box.max()->isZero()) << "the zero box without vertices";
    setVertices(&mesh, {VelPoint3F(0, 0, 0), VelPoint3F(1, 1, 1), VelPoint3F(5, -2, 3)});
    VelPoint3F lo, hi;
    // Bounds take the minimum and maximum of each axis separately, so lo combines x and z of
    // vertex 0 with y of vertex 2.
    mesh.computeBounds(&lo, &hi);
    EXPECT_TRUE(veltest::samePoint(lo, 0, -2, 0));
    EXPECT_TRUE(veltest::samePoint(hi, 5, 1, 3));
    mesh.boundingBox(&box);
    EXPECT_TRUE(veltest::samePoint(*box.max(), 5, 1, 3));
    // Translate, then scale: (5, -2, 3) becomes (6, -1, 4), then x doubles to 12.
    mesh.translateVertices(1, 1, 1);
    mesh.scaleVerticesXYZ(2, 1, 1);
    EXPECT_TRUE(veltest::samePoint(mesh.vertices()[2], 12, -1, 4));
}

TEST_F(Mesh, FacesGuardTheirIndices)
{
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0)});
    // Triangle 1 uses vertex 3, one past the last vertex, and triangle 2 uses a negative index.
    setTriangles(&mesh, {VelPoint3I(0, 1, 2), VelPoint3I(0, 1, 3), VelPoint3I(-1, 0, 1)});
    VelFace3F* face = nullptr;
    // newFace allocates a face that the caller deletes; its normal is (1,0,0) cross (0,1,0) = (0,
    // 0, 1).
    ASSERT_EQ(mesh.newFace(0, &face), 0);
    EXPECT_TRUE(veltest::samePoint(*face->normal(), 0, 0, 1));
    delete face;
    VelFace3F out;
    EXPECT_EQ(mesh.face(1, &out), -1) << "index equal to the vertex count";
    EXPECT_EQ(mesh.face(2, &out), -1) << "negative index";
    EXPECT_EQ(mesh.face(3, &out), -1) << "triangle index equal to the count";
    EXPECT_EQ(mesh.newFace(1, &face), -1);
    // Short face normals: only the first triangle takes one.
    mesh.allocFaceNormals(1);
    mesh.faceNormals()[0].set(0, 0, -1);
    // face uses the stored normal where one exists, so it reports (0, 0, -1) instead of computing
    // one.
    ASSERT_EQ(mesh.face(0, &out), 0);
    EXPECT_TRUE(veltest::samePoint(*out.normal(), 0, 0, -1));
    // With an array already present, computeFaceNormals overwrites entry 0 with the computed
    // normal.
    EXPECT_EQ(mesh.computeFaceNormals(), 0);
    EXPECT_TRUE(veltest::samePoint(mesh.faceNormals()[0], 0, 0, 1));
    // vertex returns a pointer into the array, or null past its end.
    EXPECT_EQ(mesh.vertex(3), nullptr);
    EXPECT_EQ(mesh.vertex(2), &mesh.vertices()[2]);
}

TEST_F(Mesh, ComputeFaceNormalsAllocatesAndSkipsBadTriangles)
{
    VelMesh mesh;
    // With no triangles it answers 1 and does nothing.
    EXPECT_EQ(mesh.computeFaceNormals(), 1);
    setVertices(&mesh, {VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0)});
    setTriangles(&mesh, {VelPoint3I(0, 2, 1), VelPoint3I(0, 9, 1)});
    // The array gets one entry per triangle. The winding (0, 2, 1) gives (0,1,0) cross (1,0,0) =
    // (0, 0, -1). Triangle 1, which references vertex 9, gets a zero normal.
    ASSERT_EQ(mesh.computeFaceNormals(), 0);
    ASSERT_EQ(mesh.faceNormalCount(), 2u);
    EXPECT_TRUE(veltest::samePoint(mesh.faceNormals()[0], 0, 0, -1));
    EXPECT_TRUE(mesh.faceNormals()[1].isZero());
    // Flipping swaps the first two indices of a triangle, turning (0, 2, 1) into (2, 0, 1).
    mesh.flipTriangles();
    EXPECT_TRUE(mesh.triangles()[0].equals(VelPoint3I(2, 0, 1)));
}

TEST_F(Mesh, ComponentNames)
{
    // Names map to component counts. Upper-case RGB and null are not recognised and give 0, and
    // componentsName has no name for 5.
    EXPECT_EQ(VelMesh::parseComponents("alpha"), 1);
    EXPECT_EQ(VelMesh::parseComponents("gray_alpha"), 2);
    EXPECT_EQ(VelMesh::parseComponents("RGB"), 0);
    EXPECT_EQ(VelMesh::parseComponents(nullptr), 0);
    EXPECT_STREQ(VelMesh::componentsName(4), "rgba");
    EXPECT_EQ(VelMesh::componentsName(5), nullptr);
    VelMesh mesh;
    // A mesh with no layers at all answers -1; layers without the name answer -2.
    EXPECT_EQ(mesh.vertexColorLayerIndexByName("x"), -1);
    mesh.allocVertexColorLayers(2);
    mesh.vertexColorLayer(1)->setName("x");
    EXPECT_EQ(mesh.vertexColorLayerIndexByName(std::string("x")), 1);
    EXPECT_EQ(mesh.vertexColorLayerIndexByName("y"), -2);
}

TEST_F(Mesh, CreateSharedFollowsTheShareMode)
{
    VelMesh* first = nullptr;
    // Mode 1 with FlagShareable creates and registers mesh 77 and answers 0; a second mode-1
    // request finds that mesh, retains it and answers 1.
    ASSERT_EQ(VelMesh::createShared(77, &first, 1, VelMesh::FlagShareable), 0);
    VelMesh* second = nullptr;
    ASSERT_EQ(VelMesh::createShared(77, &second, 1, 0), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_EQ(VelMesh::createShared(77, &second, 1, 0), -2) << "*out already set";
    // A null out pointer is refused with the same -2.
    EXPECT_EQ(VelMesh::createShared(77, nullptr, 1, 0), -2);
    VelMesh* other = nullptr;
    ASSERT_EQ(VelMesh::createShared(77, &other, 2, 0), 0) << "mode 2 skips a shareable mesh";
    // Two meshes now carry hash 77, and a mode-2 lookup returns the one made in mode 2.
    EXPECT_EQ(findMesh(77, 2), other);
    EXPECT_EQ(findMesh(0, 3), nullptr);
    velRelease(other);
    velRelease(second);
    velRelease(first);
}

TEST_F(Mesh, CopySharesTexturesAndIsNeverShareable)
{
    auto* mesh = new VelMesh;
    mesh->setName("box");
    mesh->setHash(99);
    mesh->setFlags(VelMesh::FlagShareable | VelMesh::FlagHidden);
    setVertices(mesh, {VelPoint3F(1, 2, 3)});
    mesh->allocVertexColorLayers(1);
    mesh->vertexColorLayer(0)->alloc(1, 3);
    mesh->allocTextureLayers(1);
    mesh->textureLayer(0)->setTexIndex(0);
    mesh->allocTextures(1);
    auto* texture = new VelTexture;
    mesh->setTexture(0, texture);
    mesh->ensureProperties();
    mesh->properties()->setInt("n", 3);
    mesh->setMaterialColorRGBA(0, 1, 0, 1);
    mesh->boundingSphere(true);

    // A full copy is named after the source plus -copy_ and its own address. It keeps the hash and
    // the hidden bit but drops FlagShareable, and it shares the texture (count 3: test, mesh,
    // copy). It also copies the vertices, layers, properties, material colour and cached bounding
    // sphere.
    VelMesh* copy = mesh->copy(VelMesh::PartAll);
    ASSERT_NE(copy, nullptr);
    char expected[64];
    std::snprintf(expected, sizeof expected, "box-copy_%p", static_cast<void*>(copy));
    EXPECT_EQ(*copy->name(), expected);
    EXPECT_EQ(copy->hash(), 99u);
    EXPECT_FALSE(copy->isShareable());
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(texture->retainCount(), 3);
    EXPECT_EQ(copy->texture(0), texture);
    EXPECT_TRUE(veltest::samePoint(copy->vertices()[0], 1, 2, 3));
    EXPECT_EQ(copy->vertexColorLayer(0)->components(), 3);
    EXPECT_EQ(copy->textureLayer(0)->texIndex(), 0);
    EXPECT_TRUE(copy->properties()->intEquals("n", 3));
    EXPECT_TRUE(copy->materialColor()->equals(0, 1, 0, 1));
    EXPECT_NE(copy->boundingSphere(false), nullptr);
    EXPECT_EQ(findMesh(99, 1), mesh) << "a copy is never handed to share mode 1";

    VelMesh unnamed;
    VelMesh* plain = unnamed.copy(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name()->rfind("-copy_0x", 0), 0u);
    velRelease(plain);

    // Copying from a mesh without textures empties dest's; a different
    // number of colour layers is left alone.
    VelMesh empty;
    copy->allocVertexColorLayers(1);
    copy->allocTextureLayers(1);
    VelMesh two;
    two.allocVertexColorLayers(2);
    // copyTo still answers 0 when the colour layers are skipped.
    EXPECT_EQ(two.copyTo(VelMesh::PartVertexColorLayers, copy), 0);
    EXPECT_EQ(copy->vertexColorLayerCount(), 1);
    // Copying the texture and vertex parts from a mesh that has neither empties both in copy and
    // releases its texture reference, taking the count from 3 to 2.
    EXPECT_EQ(empty.copyTo(VelMesh::PartTextures | VelMesh::PartVertices, copy), 0);
    EXPECT_EQ(copy->textureCount(), 0);
    EXPECT_EQ(copy->vertices(), nullptr);
    EXPECT_EQ(texture->retainCount(), 2);
    // A null target answers -1.
    EXPECT_EQ(empty.copyTo(0, nullptr), -1);
    velRelease(copy);
    velRelease(mesh);
    velRelease(texture);
}

TEST_F(Mesh, ListingPrintsEachMesh)
{
    VelMesh mesh;
    mesh.setName("wing");
    mesh.setHash(5);
    testing::internal::CaptureStdout();
    // printMeshes writes to stdout: a header, one line per registered mesh with its reference
    // count, name and hash, and a dashed footer.
    printMeshes();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("---------------- VelMesh Container ----------------\n", 0), 0u);
    EXPECT_NE(out.find(", refs=1, name=wing, hash=5d\n"), std::string::npos);
    EXPECT_NE(out.find("---------------------------------------------------\n"), std::string::npos);
}

TEST_F(Mesh, CollisionSpheresFollowTheMesh)
{
    VelMesh mesh;
    setVertices(&mesh, {VelPoint3F(0, 0, 0), VelPoint3F(2, 0, 0), VelPoint3F(0, 4, 0)});
    VelCollisionSpheres spheres(VelCollisionSpheres::WantsCollisionSphere);
    VelGLMatrix4x4 move;
    move.setIdentity();
    // Element 12 is the x translation in OpenGL's column-major layout.
    move.data()[12] = 10;
    // Only the wanted collision sphere is updated: the mesh's radius of 4 times the scale of 2
    // gives 8, and its origin centre moves by the translation to (10, 0, 0).
    updateCollisionSpheres(&spheres, &mesh, &move, 2.0f);
    ASSERT_NE(spheres.collisionSphere(), nullptr);
    EXPECT_FLOAT_EQ(spheres.collisionSphere()->radius(), 8.0f);
    EXPECT_TRUE(veltest::samePoint(*spheres.collisionSphere()->center(), 10, 0, 0));
    EXPECT_EQ(spheres.boundingSphere(), nullptr);
    EXPECT_EQ(mesh.boundingSphere(false), nullptr) << "an unwanted sphere is not computed";
    // A null mesh clears the sphere.
    updateCollisionSpheres(&spheres, nullptr, nullptr, 1.0f);
    EXPECT_EQ(spheres.collisionSphere(), nullptr);
}

TEST_F(Mesh, PartSelectionOutlivesItsMesh)
{
    auto* mesh = new VelMesh;
    setVertices(mesh, {VelPoint3F(), VelPoint3F()});
    mesh->allocVertexColorLayers(2);
    mesh->vertexColorLayer(0)->alloc(2, 4);
    mesh->vertexColorLayer(1)->alloc(2, 1);
    mesh->allocTextureLayers(2);
    mesh->textureLayer(1)->setName("named");
    // The selection records which parts the mesh has. It has vertices but no triangles, and colour
    // layers with a per-layer component table ([0][3] set for the four-component layer). It also
    // has a per-layer texture selection, names because layer 1 is named, and no textures.
    auto selection = std::make_unique<VelMeshPartSelection>(mesh);
    EXPECT_TRUE(selection->vertices);
    EXPECT_FALSE(selection->triangles);
    EXPECT_TRUE(selection->vertexColors);
    EXPECT_EQ(selection->vertexColorComponents[0][3], 1);
    EXPECT_EQ(selection->textureLayerSelection[0], 0);
    EXPECT_EQ(selection->textureLayerSelection[1], 1);
    EXPECT_TRUE(selection->textureLayerNames);
    EXPECT_FALSE(selection->textures);
    // The mesh changes and goes; the selection frees what it built.
    mesh->allocVertexColorLayers(0);
    velRelease(mesh);
    selection.reset();
    // A null mesh leaves every part unselected.
    VelMeshPartSelection none(nullptr);
    EXPECT_FALSE(none.vertices);
}

}  // namespace

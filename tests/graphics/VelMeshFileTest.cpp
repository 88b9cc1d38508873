/*
 * Tests reading and writing meshes in their JSON file format. The fixture writes two solid TGA
 * files, wood and stone, to a temporary directory, and read passes that directory to
 * VelMesh::fromJSON as the place to look up texture names. The tests cover how each member is
 * parsed and which malformed values are dropped or defaulted. A parameterised table lists
 * inconsistent documents that reject the whole mesh with -5. Further tests cover the return codes
 * of loadFromFile, createFromFile and saveToFile, sharing through the mesh container, and a full
 * round trip through toJSON, fromJSON and a saved file.
 */
#include <gtest/gtest.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/VelPropertyMap.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "math/VelColor4F.h"
#include "support/GLTestContext.h"
#include "graphics/MeshTestUtil.h"
#include "graphics/TGATestFiles.h"

namespace {

using JSONPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JSONPtr parse(const std::string& text)
{
    return JSONPtr(cJSON_Parse(text.c_str()), &cJSON_Delete);
}

void writeText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

std::string fixture(const char* name)
{
    // VEL_FIXTURES_DIR comes from the build, and mesh fixtures sit under its meshes/ folder.
    return std::string(VEL_FIXTURES_DIR) + "/meshes/" + name;
}

// A texture directory holding wood.tga and stone.tga.
class MeshFile : public veltest::MeshSuite {
protected:
    void SetUp() override
    {
        MeshSuite::SetUp();
        textures_ = dir_.path() + "/";
        ASSERT_TRUE(veltest::writeSolidTGA(textures_ + "wood.tga", 200, 100, 50));
        ASSERT_TRUE(veltest::writeSolidTGA(textures_ + "stone.tga", 90, 90, 90));
    }
    // A document that fails to parse is reported, and fromJSON is still called with the null tree.
    int32_t read(VelMesh* mesh, const std::string& text)
    {
        JSONPtr json = parse(text);
        EXPECT_NE(json, nullptr) << text;
        return mesh->fromJSON(json.get(), textures_.c_str());
    }

    veltest::TempDir dir_;
    std::string textures_;
};

TEST_F(MeshFile, ReadsTheMembers)
{
    VelMesh mesh;
    // vertices_xyz has 8 numbers, and 8 / 3 gives 2 vertices; the rest is dropped. The ubyte layer
    // is scaled by 1/255, and the second layer has no format, so it stays empty.
    ASSERT_EQ(read(&mesh, R"({"NAME": "thing", "material": {"diffuse_color_rgb": [1, 0, 0]},
        "vertices_xyz": [0, 0, 0, 1, 0, 0, 0, 1],
        "vertex_colors": [{"name": "paint", "values": [0, 128, 255, 0, 128, 255], "format": "ubyte", "components": "rgb"},
                          {"values": [1, 1], "components": "alpha"},
                          {"values": [1, 1], "format": "float", "components": "alpha"}],
        "texture_layers": [{"tex_coords_uv": [0, 0, 1, 1], "tex_index": 1, "wrap": "clip"},
                           {"tex_indices": [3], "tex_index": 2, "wrap": ["clip"]},
                           {"tex_coords_uv": [0, 0, 1, 1], "tex_indices": [4, "x", 5], "wrap": 7},
                           {"tex_index": 70000}],
        "properties": {"collision_sphere_scale": 0.5},
        "textures": [{"name": "wood"}, {"name": "-"}, {"nom": "stone"}]})"),
              0);
    EXPECT_EQ(*mesh.name(), "thing") << "keys are matched without regard to case";
    EXPECT_TRUE(mesh.materialColor()->equals(1, 0, 0, 1));
    EXPECT_EQ(mesh.vertexCount(), 2u) << "the seventh and eighth numbers are ignored";
    ASSERT_EQ(mesh.vertexColorLayerCount(), 3);
    const VelMeshVertexColorsLayer* paint = mesh.vertexColorLayer(0);
    EXPECT_EQ(*paint->name(), "paint");
    // 128 / 255 for the second value and 255 / 255 = 1 for the third.
    EXPECT_FLOAT_EQ(paint->values()[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(paint->values()[2], 1.0f);
    EXPECT_TRUE(mesh.vertexColorLayer(1)->isEmpty()) << "no format, no values";
    EXPECT_EQ(mesh.vertexColorLayer(2)->components(), 1);

    const VelMeshTextureLayer* clip = mesh.textureLayer(0);
    // 'clip' as a string sets both axes to 3; as the one-element list ['clip'] it sets only the
    // first.
    EXPECT_EQ(clip->wrapMode(0), 3);
    EXPECT_EQ(clip->wrapMode(1), 3);
    EXPECT_EQ(clip->texIndex(), 1);
    const VelMeshTextureLayer* noCoords = mesh.textureLayer(1);
    EXPECT_EQ(noCoords->texIndices(), nullptr) << "a list needs coordinates";
    EXPECT_EQ(noCoords->texIndex(), 2);
    EXPECT_EQ(noCoords->wrapMode(0), 3);
    EXPECT_EQ(noCoords->wrapMode(1), 0);
    const VelMeshTextureLayer* list = mesh.textureLayer(2);
    ASSERT_EQ(list->texIndexCount(), 3u);
    EXPECT_EQ(list->texIndexAt(0), 4);
    // The list keeps its length of 3, but parsing stops at 'x', so 5 is lost. A number for wrap
    // sets no mode.
    EXPECT_EQ(list->texIndexAt(2), 0) << "entries after a non-number are zero";
    EXPECT_EQ(list->wrapMode(0), 0);
    // 70000 is above 65535, so the index becomes -1 rather than wrapping to 70000 - 65536 = 4464.
    EXPECT_EQ(mesh.textureLayer(3)->texIndex(), -1) << "an index beyond 16 bits is not wrapped";

    ASSERT_EQ(mesh.textureCount(), 3);
    ASSERT_NE(mesh.texture(0), nullptr);
    EXPECT_EQ(*mesh.texture(0)->name(), "wood.tga");
    // '-' names no texture, and the third item uses 'nom' instead of 'name', so both slots stay
    // empty.
    EXPECT_EQ(mesh.texture(1), nullptr);
    EXPECT_EQ(mesh.texture(2), nullptr);
    EXPECT_EQ(textureContainer().size(), 1u) << "'-' touches no file";
    ASSERT_NE(mesh.properties(), nullptr);
}

TEST_F(MeshFile, MissingTextureLeavesTheSlotEmptyAndNothingBehind)
{
    VelMesh mesh;
    // A name that climbs out with '..' is refused, and a missing file leaves no entry in the
    // container.
    ASSERT_EQ(read(&mesh, R"({"textures": [{"name": "absent"}, {"name": "../wood"}]})"), 0);
    EXPECT_EQ(mesh.texture(0), nullptr);
    EXPECT_EQ(mesh.texture(1), nullptr) << "unsafe names give no path";
    EXPECT_TRUE(textureContainer().empty()) << "a failed texture does not linger for later loads";
}

TEST_F(MeshFile, AcceptsPointSetsAndSphereMappedLayers)
{
    VelMesh points;
    // Vertices without triangles are accepted.
    EXPECT_EQ(read(&points, R"({"vertices_xyz": [0, 0, 0, 1, 1, 1]})"), 0);
    EXPECT_EQ(points.vertexCount(), 2u);
    VelMesh sphere;
    // A texture layer with no coordinates is accepted.
    EXPECT_EQ(read(&sphere, R"({"vertices_xyz": [0, 0, 0], "texture_layers": [{"name": "env"}]})"), 0);
    EXPECT_EQ(sphere.textureLayerCount(), 1);
}

// One malformed document: a label for the failure message and the members appended to a valid
// three-vertex mesh.
struct BrokenCase {
    const char* what;
    const char* members;
};

class MeshInvariantTable : public MeshFile, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MeshInvariantTable, RejectsTheWholeMesh)
{
    const BrokenCase& c = GetParam();
    VelMesh mesh;
    // Flags and hash are set before the read, to show that a rejection keeps them while clearing
    // everything it read.
    mesh.setFlags(VelMesh::FlagShareable);
    mesh.setHash(12);
    // The base document alone is valid, with three vertices and one texture; each case adds the
    // member that breaks it.
    const std::string doc = std::string(R"({"name": "bad", "vertices_xyz": [0, 0, 0, 1, 0, 0, 0, 1, 0],
        "textures": [{"name": "wood"}], )") + c.members + "}";
    EXPECT_EQ(read(&mesh, doc), -5) << c.what;
    EXPECT_EQ(mesh.vertexCount(), 0u);
    EXPECT_EQ(mesh.name(), nullptr);
    EXPECT_EQ(mesh.textureCount(), 0);
    EXPECT_TRUE(textureContainer().empty()) << "no texture is loaded for a rejected mesh";
    EXPECT_EQ(mesh.hash(), 12u) << "hash and flags stay";
    EXPECT_TRUE(mesh.isShareable());
}

// Each case breaks one rule against the three vertices. Indices must be 0 to 2, and per-vertex
// arrays (normals, coordinates, colours, shapes) need 3 entries. Face normals need one per
// triangle, shape normals need mesh normals, and 1e39 is beyond the float range.
INSTANTIATE_TEST_SUITE_P(
    Documents, MeshInvariantTable,
    ::testing::Values(
        BrokenCase{"index equal to the vertex count", R"("triangles": [0, 1, 3])"},
        BrokenCase{"negative index", R"("triangles": [0, -1, 2])"},
        BrokenCase{"short vertex normals", R"("vertex_normals_xyz": [0, 0, 1, 0, 0, 1])"},
        BrokenCase{"face normals for too few triangles", R"("triangles": [0, 1, 2, 2, 1, 0], "face_normals_xyz": [0, 0, 1])"},
        BrokenCase{"short coordinates", R"("texture_layers": [{"tex_coords_uv": [0, 0, 1, 1]}])"},
        BrokenCase{"short colour layer", R"("vertex_colors": [{"values": [1, 1], "format": "float", "components": "alpha"}])"},
        BrokenCase{"short shape", R"("shapes": [{"name": "s", "vertices_xyz": [0, 0, 0, 1, 1, 1]}])"},
        BrokenCase{"shape normals without mesh normals", R"("shapes": [{"vertex_normals_xyz": [0, 0, 1, 0, 0, 1, 0, 0, 1]}])"},
        BrokenCase{"a coordinate of 1e39", R"("vertex_normals_xyz": [0, 0, 1, 0, 0, 1, 0, 0, 1e39])"}));

TEST_F(MeshFile, LoadFromFileHashesAndNamesAfterThePath)
{
    const std::string path = dir_.file("crate.vms");
    writeText(path, R"({"vertices_xyz": [1, 2, 3]})");
    VelMesh mesh;
    ASSERT_EQ(mesh.loadFromFile(path.c_str()), 0);
    // The hash is djb2 of the full path as given, while the name is only its last component.
    EXPECT_EQ(mesh.hash(), djb2Hash(path.c_str()));
    EXPECT_EQ(*mesh.name(), "crate.vms");

    const std::string notJSON = dir_.file("broken.vms");
    writeText(notJSON, "{ not json");
    // Text that does not parse gives -4 and keeps the previous geometry, though the hash already
    // follows the new path.
    EXPECT_EQ(mesh.loadFromFile(notJSON.c_str()), -4);
    EXPECT_EQ(mesh.vertexCount(), 1u) << "geometry kept";
    EXPECT_EQ(mesh.hash(), djb2Hash(notJSON.c_str()));
    // The codes are -1 for a null path, -2 for a missing file, -3 for an empty one, -4 for text
    // that is not JSON, and -5 for a document that breaks a mesh rule, which also clears the
    // geometry.
    EXPECT_EQ(mesh.loadFromFile(nullptr), -1);
    EXPECT_EQ(mesh.loadFromFile(dir_.file("missing.vms").c_str()), -2);
    writeText(dir_.file("empty.vms"), "");
    EXPECT_EQ(mesh.loadFromFile(dir_.file("empty.vms").c_str()), -3);
    EXPECT_EQ(mesh.loadFromFile(fixture("index_out_of_range.vms").c_str()), -5);
    EXPECT_EQ(mesh.vertexCount(), 0u);
}

TEST_F(MeshFile, CreateFromFileSharesAndDropsFailures)
{
    const std::string path = dir_.file("shared.vms");
    writeText(path, R"({"vertices_xyz": [1, 2, 3]})");
    VelMesh* a = nullptr;
    VelMesh* b = nullptr;
    ASSERT_EQ(VelMesh::createFromFile(path.c_str(), &a), 0);
    // A second load of the same path returns 1 and the mesh already in the container, with one
    // more reference.
    ASSERT_EQ(VelMesh::createFromFile(path.c_str(), &b), 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->retainCount(), 2);
    VelMesh* c = nullptr;
    ASSERT_EQ(VelMesh::createFromFile(path.c_str(), &c, 0, 1), 0) << "mode 0 always loads anew";
    EXPECT_NE(c, a);
    const size_t before = meshContainer().size();
    VelMesh* d = nullptr;
    // createFromFile reports a rejected document as -3, not the -5 of loadFromFile, sets no mesh
    // and adds nothing to the container; a null path gives -2.
    EXPECT_EQ(VelMesh::createFromFile(fixture("index_out_of_range.vms").c_str(), &d), -3);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(meshContainer().size(), before) << "no mesh left behind";
    EXPECT_EQ(VelMesh::createFromFile(nullptr, &d), -2);
    velRelease(c);
    velRelease(b);
    velRelease(a);
}

// Every member, to compare after a trip through the file format.
void buildFullMesh(VelMesh* mesh, VelTexture* wood, VelTexture* stone)
{
    mesh->setName("full");
    mesh->setMaterialColorRGBA(0.5f, 0.25f, 1, 0.75f);
    veltest::setVertices(mesh, {VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0)});
    veltest::setTriangles(mesh, {VelPoint3I(0, 1, 2)});
    mesh->allocVertexNormals(3);
    // Normals other than the ones set keep the values alloc gave them; the comparison only needs
    // both sides to match.
    mesh->vertexNormals()[2].set(0, 0, 1);
    mesh->allocFaceNormals(1);
    mesh->faceNormals()[0].set(0, 0, -1);
    mesh->allocVertexColorLayers(2);
    mesh->vertexColorLayer(0)->setName("rgba");
    // Layer 0 has 3 vertices of 4 components and layer 1 has 3 of 2. Value 5 of layer 0 is vertex
    // 1's second component; value 1 of layer 1 is vertex 0's second.
    mesh->vertexColorLayer(0)->alloc(3, 4);
    mesh->vertexColorLayer(0)->values()[5] = 0.5f;
    mesh->vertexColorLayer(1)->alloc(3, 2);
    mesh->vertexColorLayer(1)->values()[1] = 0.25f;
    mesh->allocTextureLayers(2);
    VelMeshTextureLayer* listed = mesh->textureLayer(0);
    listed->setName("listed");
    listed->allocUVs(3);
    listed->setUV(1, 0.5f, 0.75f);
    // Two index entries on a layer of 3 UVs, with entry 1 pointing at texture 1.
    listed->allocTexIndices(2);
    listed->setTexIndexAt(1, 1);
    VelMeshTextureLayer* single = mesh->textureLayer(1);
    single->allocUVs(3);
    single->setTexIndex(1);
    // Layer 1 uses a single texture index and explicit wrap modes 3 and 1 instead of a list.
    single->setWrapModes(3, 1);
    mesh->allocTextures(2);
    mesh->setTexture(0, wood);
    mesh->setTexture(1, stone);
    mesh->allocShapes(1);
    mesh->shape(0)->setName("bulge");
    // The shape carries only vertices, so after the round trip it has no vertex normals.
    mesh->shape(0)->alloc(VelMeshShape::PartVertices, 3);
    mesh->shape(0)->vertices()[1].set(2, 0, 0);
    mesh->ensureProperties();
    mesh->properties()->setString("kind", "prop");
}

// Compares one member group at a time; triangle 0 and shape 0 suffice because buildFullMesh makes
// one of each.
void expectEqualMeshes(VelMesh& a, VelMesh& b)
{
    EXPECT_EQ(*a.name(), *b.name());
    EXPECT_TRUE(a.materialColor()->equals(b.materialColor()));
    ASSERT_EQ(a.vertexCount(), b.vertexCount());
    for (uint32_t i = 0; i < a.vertexCount(); ++i) {
        EXPECT_TRUE(a.vertices()[i].equals(b.vertices()[i]));
        EXPECT_TRUE(a.vertexNormals()[i].equals(b.vertexNormals()[i]));
    }
    ASSERT_EQ(a.triangleCount(), b.triangleCount());
    EXPECT_TRUE(a.triangles()[0].equals(b.triangles()[0]));
    EXPECT_TRUE(a.faceNormals()[0].equals(b.faceNormals()[0]));
    ASSERT_EQ(a.vertexColorLayerCount(), b.vertexColorLayerCount());
    for (uint16_t i = 0; i < a.vertexColorLayerCount(); ++i) {
        const VelMeshVertexColorsLayer* x = a.vertexColorLayer(i);
        const VelMeshVertexColorsLayer* y = b.vertexColorLayer(i);
        EXPECT_TRUE(x->hasSameLayout(y));
        // Values are compared as whole vectors of count × components floats.
        EXPECT_EQ(std::vector<float>(x->values(), x->values() + x->count() * x->components()),
                  std::vector<float>(y->values(), y->values() + y->count() * y->components()));
        // Only whether a name exists is compared, not its text.
        EXPECT_EQ(x->name() == nullptr, y->name() == nullptr);
    }
    ASSERT_EQ(a.textureLayerCount(), b.textureLayerCount());
    for (uint16_t i = 0; i < a.textureLayerCount(); ++i) {
        const VelMeshTextureLayer* x = a.textureLayer(i);
        const VelMeshTextureLayer* y = b.textureLayer(i);
        ASSERT_EQ(x->uvCount(), y->uvCount());
        for (uint32_t k = 0; k < x->uvCount(); ++k)
            EXPECT_TRUE(x->uvs()[k].equals(y->uvs()[k]));
        ASSERT_EQ(x->texIndexCount(), y->texIndexCount());
        for (uint32_t k = 0; k < x->texIndexCount(); ++k)
            EXPECT_EQ(x->texIndexAt(k), y->texIndexAt(k));
        EXPECT_EQ(x->texIndex(), y->texIndex());
        EXPECT_EQ(x->wrapMode(0), y->wrapMode(0));
        EXPECT_EQ(x->wrapMode(1), y->wrapMode(1));
    }
    ASSERT_EQ(a.textureCount(), b.textureCount());
    for (uint16_t i = 0; i < a.textureCount(); ++i)
        EXPECT_EQ(a.texture(i), b.texture(i)) << "the same files give the same shared textures";
    ASSERT_EQ(a.shapeCount(), b.shapeCount());
    EXPECT_STREQ(a.shape(0)->name(), b.shape(0)->name());
    EXPECT_TRUE(a.shape(0)->vertices()[1].equals(b.shape(0)->vertices()[1]));
    EXPECT_EQ(b.shape(0)->vertexNormals(), nullptr);
    EXPECT_TRUE(b.properties()->stringEquals("kind", "prop"));
}

TEST_F(MeshFile, RoundTripKeepsEveryMember)
{
    VelTexture* wood = nullptr;
    VelTexture* stone = nullptr;
    // Loaded from the fixture directory, the same one fromJSON searches, so reading the JSON back
    // finds these same shared textures.
    ASSERT_EQ(loadTexture((textures_ + "wood.tga").c_str(), &wood), 0);
    ASSERT_EQ(loadTexture((textures_ + "stone.tga").c_str(), &stone), 0);
    VelMesh mesh;
    buildFullMesh(&mesh, wood, stone);

    JSONPtr json(mesh.toJSON(), &cJSON_Delete);
    const cJSON* textures = cJSON_GetObjectItem(json.get(), "textures");
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(textures, 0), "name")->valuestring, "wood")
        << "written without .tga, as the reader expects";
    VelMesh back;
    ASSERT_EQ(back.fromJSON(json.get(), textures_.c_str()), 0);
    expectEqualMeshes(mesh, back);

    const std::string path = dir_.file("full.vms");
    // Loading from a file looks up textures in data/textures under the data directory rather than
    // the fixture directory, so 1 by 1 copies are written there first.
    ASSERT_EQ(mesh.saveToFile(path.c_str(), true), 0);
    VelMesh loaded;
    setDataDirectory(dir_.path().c_str());
    createDirectories((dir_.path() + "/data/textures").c_str());
    ASSERT_TRUE(veltest::writeSolidTGA(dir_.path() + "/data/textures/wood.tga", 1, 1, 1));
    ASSERT_TRUE(veltest::writeSolidTGA(dir_.path() + "/data/textures/stone.tga", 1, 1, 1));
    ASSERT_EQ(loaded.loadFromFile(path.c_str()), 0);
    // Cleared at once so other tests do not resolve names into this tree.
    setDataDirectory("");
    ASSERT_EQ(loaded.textureCount(), 2);
    // The texture's name carries the .tga extension, though the file stores it without one.
    EXPECT_EQ(*loaded.texture(1)->name(), "stone.tga");
    velRelease(wood);
    velRelease(stone);
}

TEST_F(MeshFile, EmptyMeshWritesOnlyTheHeader)
{
    VelMesh mesh;
    JSONPtr json(mesh.toJSON(), &cJSON_Delete);
    ASSERT_NE(json, nullptr);
    // An empty mesh writes a single member, the vel_info header.
    EXPECT_EQ(cJSON_GetArraySize(json.get()), 1);
    EXPECT_NE(cJSON_GetObjectItem(json.get(), "vel_info"), nullptr);
}

TEST_F(MeshFile, SaveReportsFailures)
{
    VelMesh mesh;
    EXPECT_EQ(mesh.saveToFile(nullptr, false), -1);
    // A directory path cannot be opened as a file and gives -2. /dev/full accepts the open but
    // fails the write, which gives -3.
    EXPECT_EQ(mesh.saveToFile(dir_.path().c_str(), false), -2);
    EXPECT_EQ(mesh.saveToFile("/dev/full", false), -3);
    const std::string path = dir_.file("named.vms");
    ASSERT_EQ(mesh.saveToFile(path.c_str(), false), 0);
    // A successful save names the mesh after the file and hashes its path, as loading does.
    EXPECT_EQ(*mesh.name(), "named.vms");
    EXPECT_EQ(mesh.hash(), djb2Hash(path.c_str()));
}

}  // namespace

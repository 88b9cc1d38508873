/*
 * Tests mesh and texture animation. A framer holds meshes by frame id, and updaters follow a
 * VelFrameAnim to deliver meshes, texture frames or shape weights to their targets through
 * handleMessage. VelMeshMorphSrcDst blends a source mesh toward a target as its progress advances.
 * A Recorder target logs each delivered code, index and value, so the tests can check what arrived
 * and when. The fixture points the data directory at a temporary tree holding two one-vertex
 * meshes, a and b, which framer files name by file name. Key times count in milliseconds against
 * update steps in seconds: a 0.1 step passes a key of 100.
 */
#include <gtest/gtest.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "anim/VelFrameAnim.h"
#include "anim/VelProgress.h"
#include "graphics/VelMeshAnimFrame.h"
#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelMeshFrameAnimUpdater.h"
#include "graphics/VelMeshMorphSrcDst.h"
#include "graphics/VelMeshShapeWeightFrameAnimUpdater.h"
#include "graphics/VelMeshShapeWeightUpdater.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshUpdater.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelMorphedMeshUpdater.h"
#include "graphics/VelTextureAnimFramer.h"
#include "graphics/VelTextureFrameAnimUpdater.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "math/VelVolumes.h"
#include "support/GLTestContext.h"
#include "graphics/MeshTestUtil.h"

namespace {

using JSONPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
using veltest::samePoint;
using veltest::setVertices;

JSONPtr parse(const std::string& text)
{
    // The pointer frees the tree with cJSON_Delete; text that fails to parse gives a null pointer.
    return JSONPtr(cJSON_Parse(text.c_str()), &cJSON_Delete);
}

// Records what updaters deliver.
class Recorder : public VelObject {
public:
    void handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value) override
    {
        // The four vectors grow together, one element per message, so equal indices describe the
        // same message.
        codes.push_back(code);
        indices.push_back(index);
        values.push_back(value);
        // Only a code 37 value is read as a float; other codes store 0 so floats stays aligned
        // with the other vectors.
        floats.push_back(value && code == 37 ? *static_cast<const float*>(value) : 0.0f);
    }
    std::vector<uint32_t> codes;
    std::vector<uint32_t> indices;
    std::vector<const void*> values;
    std::vector<float> floats;
};

VelFrameAnim* frameAnim(const std::string& keys)
{
    // The caller owns the returned reference; the result of fromJSON is not checked.
    auto* anim = new VelFrameAnim;
    anim->fromJSON(parse(R"({"frame_anim_keys": [)" + keys + "]}").get());
    return anim;
}

class MeshAnim : public veltest::MeshSuite {
protected:
    void SetUp() override
    {
        MeshSuite::SetUp();
        // With the data directory set here, a mesh name in a framer file resolves to
        // data/meshes/<name>.vms.
        meshes_ = dir_.path() + "/data/meshes/";
        ASSERT_EQ(createDirectories(meshes_.c_str()), 0);
        setDataDirectory(dir_.path().c_str());
        writeMesh("a", "[0, 0, 0]");
        writeMesh("b", "[1, 1, 1]");
    }
    void TearDown() override
    {
        // Cleared so later suites do not resolve names into this fixture's temporary tree.
        setDataDirectory("");
        MeshSuite::TearDown();
    }
    void writeMesh(const char* name, const char* vertices)
    {
        FILE* f = std::fopen((meshes_ + name + ".vms").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Both files name the mesh Body, so a frame written back as 'a' shows the file name rather
        // than the mesh's own name.
        std::fprintf(f, R"({"name": "Body", "vertices_xyz": %s})", vertices);
        std::fclose(f);
    }

    veltest::TempDir dir_;
    std::string meshes_;
};

TEST_F(MeshAnim, FramerReadsItemsAndWritesTheirFileNames)
{
    VelMeshAnimFramer framer;
    // Six items: a string frame_id, a numeric mesh_name and frame_id 4e9 are rejected. Frames 0, 2
    // and 3 are kept, and frame 3 has no mesh because its file is missing.
    ASSERT_EQ(framer.fromJSON(parse(R"({"mesh_anim_frames": [{"frame_id": 0, "mesh_name": "a"},
        {"frame_id": 2, "mesh_name": "b"}, {"frame_id": "1", "mesh_name": "a"}, {"frame_id": 1, "mesh_name": 5},
        {"frame_id": 4e9, "mesh_name": "a"}, {"frame_id": 3, "mesh_name": "missing"}]})")
                                  .get()),
              0);
    // The count runs to the highest kept id plus one, so slot 1 is counted but holds no frame.
    EXPECT_EQ(framer.frameCount(), 4u);
    ASSERT_NE(framer.frameMesh(0), nullptr);
    EXPECT_EQ(framer.meshFrameAt(1), nullptr);
    EXPECT_NE(framer.frameMesh(2), nullptr);
    EXPECT_EQ(framer.frameMesh(3), nullptr) << "a mesh that fails leaves its frame empty";
    EXPECT_FALSE(framer.frameMesh(0)->isShareable()) << "mesh flags 0";

    JSONPtr json(framer.toJSON(), &cJSON_Delete);
    const cJSON* items = cJSON_GetObjectItem(json.get(), "mesh_anim_frames");
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(items, 0), "mesh_name")->valuestring, "a")
        << "the file it was read from, not the mesh's name";
    // A frame with no file behind it is written as '-'.
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(items, 2), "mesh_name")->valuestring, "-");

    // A mesh set by hand comes from no file, so it is written as '-' too.
    VelMeshAnimFramer byCode(1);
    ASSERT_EQ(byCode.ensureMeshFrame(0), 0);
    auto* unnamed = new VelMesh;
    byCode.meshFrameAt(0)->setMesh(unnamed);
    velRelease(unnamed);
    JSONPtr written(byCode.toJSON(), &cJSON_Delete);
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(cJSON_GetObjectItem(written.get(), "mesh_anim_frames"), 0),
                                     "mesh_name")
                     ->valuestring,
                 "-");
    const std::string path = meshes_ + "frames.vmf";
    ASSERT_EQ(framer.saveToFile(path.c_str(), false), 0);
    VelMeshAnimFramer* loaded = nullptr;
    ASSERT_EQ(VelMeshAnimFramer::createFromFile(path.c_str(), &loaded), 0);
    ASSERT_NE(loaded->frameMesh(0), nullptr);
    // Frames load their meshes with flags 0, not shareable, so reading the file again builds new
    // meshes instead of reusing the framer's.
    EXPECT_NE(loaded->frameMesh(0), framer.frameMesh(0)) << "frames load non-shareable meshes, so each is new";
    EXPECT_EQ(loaded->frameMesh(0)->vertexCount(), 1u);
    // The only change from the previous call is that loaded is no longer null, and this gives -2;
    // a missing file gives -4.
    EXPECT_EQ(VelMeshAnimFramer::createFromFile(path.c_str(), &loaded), -2);
    VelMeshAnimFramer* none = nullptr;
    EXPECT_EQ(VelMeshAnimFramer::createFromFile((meshes_ + "nope.vmf").c_str(), &none), -4);
    velRelease(loaded);
}

TEST_F(MeshAnim, FrameUpdaterDeliversMeshesAndDropsTheLast)
{
    VelMeshAnimFramer* framer = nullptr;
    FILE* f = std::fopen((meshes_ + "f.vmf").c_str(), "w");
    std::fputs(R"({"mesh_anim_frames": [{"frame_id": 0, "mesh_name": "a"}, {"frame_id": 2, "mesh_name": "b"}]})", f);
    std::fclose(f);
    // Frames exist for ids 0 and 2 only.
    ASSERT_EQ(VelMeshAnimFramer::createFromFile((meshes_ + "f.vmf").c_str(), &framer), 0);
    VelMesh* first = framer->frameMesh(0);
    // Keys for ids 0, 1 and 2, each lasting 100.
    auto* anim = frameAnim(R"({"frame_id": 0, "time": 100}, {"frame_id": 1, "time": 100}, {"frame_id": 2, "time": 100})");
    auto* recorder = new Recorder;
    auto* updater = new VelMeshFrameAnimUpdater;
    updater->setFramer(framer);
    updater->addTarget(recorder);
    updater->setFrameAnim(anim);
    // At time 0 frame 0's mesh is delivered under code 16, and the updater keeps a reference: the
    // framer's plus its own make 2.
    ASSERT_GT(updater->update(nullptr, 0.0), -1);
    ASSERT_FALSE(recorder->values.empty());
    EXPECT_EQ(recorder->codes.back(), 16u);
    EXPECT_EQ(recorder->values.back(), first);
    EXPECT_EQ(first->retainCount(), 2);
    // After 0.1 the animation is at id 1, which has no frame. Null is delivered and the updater
    // drops its reference to the previous mesh.
    updater->update(nullptr, 0.1);
    EXPECT_EQ(recorder->values.back(), nullptr) << "frame id 1 has no frame";
    EXPECT_EQ(first->retainCount(), 1) << "the previous mesh's reference is dropped";
    // Setting the framer the updater already holds returns 1.
    EXPECT_EQ(updater->setFramer(framer), 1);
    velRelease(updater);
    velRelease(recorder);
    velRelease(anim);
    velRelease(framer);
}

TEST_F(MeshAnim, ShapeWeightUpdatersDeliverCode37ByShapeHash)
{
    auto* recorder = new Recorder;
    // Weight 0 held for 2000 with linear interpolation, then weight 1.
    auto* anim = frameAnim(R"({"float_values": 0, "time": 2000, "interpolation": "linear"}, {"float_values": 1, "time": 1000})");
    auto* keyed = new VelMeshShapeWeightFrameAnimUpdater(37, 1234);
    keyed->addTarget(recorder);
    keyed->setFrameAnim(anim);
    keyed->update(nullptr, 0.0);
    // 0.5 s is a quarter of the 2000 key, so the linear blend from 0 to 1 gives 0.25, delivered
    // under index 1234.
    keyed->update(nullptr, 0.5);
    ASSERT_GE(recorder->floats.size(), 2u);
    EXPECT_EQ(recorder->indices.back(), 1234u);
    EXPECT_FLOAT_EQ(recorder->floats[recorder->floats.size() - 2], 0.0f);
    EXPECT_FLOAT_EQ(recorder->floats.back(), 0.25f);
    velRelease(keyed);

    recorder->floats.clear();
    // No frame animation is attached; a single update is enough to deliver a weight.
    auto* moving = new VelMeshShapeWeightUpdater(99, 1.0f, 0.0f, 2.0f);
    moving->addTarget(recorder);
    moving->update(nullptr, 0.5);
    EXPECT_EQ(recorder->codes.back(), 37u);
    EXPECT_EQ(recorder->indices.back(), 99u);
    EXPECT_FLOAT_EQ(recorder->floats.back(), 1.0f);
    velRelease(moving);

    // The argument 10 is not the property code, which stays 16, and no mesh is held before one is
    // delivered.
    VelMeshUpdater plain(10);
    EXPECT_EQ(plain.propertyId(), 16u);
    EXPECT_EQ(plain.mesh(), nullptr);
    velRelease(recorder);
    velRelease(anim);
}

// A lone number is the shape index, never a property code.
TEST_F(MeshAnim, ShapeWeightFrameAnimUpdaterConstructors)
{
    const uint16_t code = 12;
    VelMeshShapeWeightFrameAnimUpdater plain;
    VelMeshShapeWeightFrameAnimUpdater byIndex(1234);
    // The djb2 hash of a shape name is passed as a signed 32-bit index, so a hash is just another
    // index value.
    VelMeshShapeWeightFrameAnimUpdater byHash(int32_t(djb2Hash("bend")));
    // Two numbers are code then index; code 12 with index 0 is still the two-argument form.
    VelMeshShapeWeightFrameAnimUpdater byCode(code, 0);
    VelMeshShapeWeightFrameAnimUpdater both(code, 7);
    const struct {
        const VelMeshShapeWeightFrameAnimUpdater* updater;
        uint16_t code;
        int32_t index;
    } cases[] = {
        {&plain, 37, 0},
        {&byIndex, 37, 1234},
        {&byHash, 37, int32_t(djb2Hash("bend"))},
        {&byCode, 12, 0},
        {&both, 12, 7},
    };
    // Without a code the updater uses 37, the code under which shape weights are delivered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.updater->propertyId(), c.code);
        EXPECT_EQ(c.updater->index(), c.index);
    }
}

// Two meshes of three vertices, from x = 0 to x = 4.
void makePair(VelMesh** source, VelMesh** target)
{
    *source = new VelMesh;
    *target = new VelMesh;
    // Vertex k of source sits at (0, k, 0) and of target at (4, k, 0), so a blend at fraction f
    // puts x at 4f.
    setVertices(*source, {VelPoint3F(0, 0, 0), VelPoint3F(0, 1, 0), VelPoint3F(0, 2, 0)});
    setVertices(*target, {VelPoint3F(4, 0, 0), VelPoint3F(4, 1, 0), VelPoint3F(4, 2, 0)});
}

TEST_F(MeshAnim, MorphBlendsTowardsTheTarget)
{
    VelMesh* source = nullptr;
    VelMesh* target = nullptr;
    makePair(&source, &target);
    VelMeshMorphSrcDst morph(VelMesh::PartVertices);
    morph.setSource(source);
    morph.setTarget(target);
    morph.progress()->setDuration(2.0f);
    const float expected[] = {1, 2, 3, 4};
    // Each 0.5 step over a 2.0 duration adds a quarter, so x goes 1, 2, 3, 4. The base mesh is the
    // source at 0.25 and the target from 0.5 on.
    for (int step = 0; step < 4; ++step) {
        // refreshGeometry returns 1 for every step that changes the geometry, including the one
        // that reaches the end.
        ASSERT_EQ(morph.refreshGeometry(0.5f), 1);
        EXPECT_FLOAT_EQ(morph.vertices()[0].x(), expected[step]) << step;
        EXPECT_EQ(morph.baseMesh(), step == 0 ? source : target);
    }
    // Once the morph is finished, a further step returns 0 and the blend stays at the target.
    EXPECT_EQ(morph.refreshGeometry(0.5f), 0) << "finished";
    EXPECT_FLOAT_EQ(morph.vertices()[0].x(), 4.0f);
    EXPECT_EQ(morph.triangles(), target->triangles()) << "read from the base mesh";

    // Counts that differ: the base mesh's vertices show through.
    setVertices(target, {VelPoint3F(9, 9, 9)});
    morph.resetProgress();
    morph.progress()->setDuration(2.0f);
    // At 0.25 the base is still the source, so its vertex array shows as it is; at 0.5 the base is
    // the target.
    morph.refreshGeometry(0.5f);
    EXPECT_EQ(morph.vertices(), source->vertices());
    morph.refreshGeometry(0.5f);
    EXPECT_EQ(morph.vertices(), target->vertices());
    velRelease(source);
    velRelease(target);
}

TEST_F(MeshAnim, MorphBlendsNormalsColoursAndSpheres)
{
    VelMesh* source = nullptr;
    VelMesh* target = nullptr;
    makePair(&source, &target);
    // Normal 0 points opposite ways in the two meshes; normal 1 is at right angles.
    source->allocVertexNormals(3);
    target->allocVertexNormals(3);
    source->vertexNormals()[0].set(0, 0, 1);
    target->vertexNormals()[0].set(0, 0, -1);
    source->vertexNormals()[1].set(1, 0, 0);
    target->vertexNormals()[1].set(0, 1, 0);
    for (VelMesh* m : {source, target}) {
        m->allocVertexColorLayers(1);
        // 10 colours of 4 components make 40 values, zero in the source and ones in the target.
        m->vertexColorLayer(0)->alloc(10, 4);
    }
    target->vertexColorLayer(0)->fillOnes();
    source->collisionSphere(true);
    target->collisionSphere(true);
    source->boundingSphere(true);
    VelMeshMorphSrcDst morph(VelMesh::PartVertexNormals | VelMesh::PartVertexColorLayers | VelMesh::PartSpheres);
    morph.setSource(source);
    morph.setTarget(target);
    // With no duration set, one 0.5 step lands at the midpoint, as the 0.5 colours show.
    ASSERT_EQ(morph.refreshGeometry(0.5f), 1);
    EXPECT_TRUE(samePoint(morph.vertexNormals()[0], 0, 0, 0)) << "opposite normals blend through zero";
    // (1,0,0) and (0,1,0) blend to (0.5,0.5,0), which is normalised to length 1, giving 0.7071 per
    // axis; the zero vector from normal 0 stays zero.
    EXPECT_NEAR(morph.vertexNormals()[1].x(), 0.70710677f, 1e-6f);
    const VelMeshVertexColorsLayer* colours = morph.vertexColorLayer(0);
    ASSERT_NE(colours, nullptr);
    for (uint32_t k = 0; k < 40; ++k)
        ASSERT_FLOAT_EQ(colours->values()[k], 0.5f) << k;
    ASSERT_NE(morph.collisionSphere(false), nullptr);
    // Collision spheres are blended, so the radius is the mean of the two.
    EXPECT_FLOAT_EQ(morph.collisionSphere(false)->radius(),
                    (source->collisionSphere(false)->radius() + target->collisionSphere(false)->radius()) / 2);
    EXPECT_EQ(morph.boundingSphere(false), target->boundingSphere(false))
        << "without the target's bounding sphere the base mesh's shows";
    velRelease(source);
    velRelease(target);
}

TEST_F(MeshAnim, MorphReadsThroughOverlayingSources)
{
    // A modifiable source owns no vertices: the morph must use its getters.
    VelMesh* base = nullptr;
    VelMesh* target = nullptr;
    makePair(&base, &target);
    // Parts 0 blends nothing of its own, so the overlay presents the base mesh through its
    // getters.
    auto* overlay = new VelMeshMorphSrcDst(0);
    overlay->setSource(base);
    overlay->setTarget(base);
    overlay->refreshGeometry(0.1f);
    VelMeshMorphSrcDst morph(VelMesh::PartVertices);
    morph.setSource(overlay);
    morph.setTarget(target);
    ASSERT_EQ(morph.refreshGeometry(0.5f), 1);
    // Vertex 2 goes from x 0, read through the overlay, to x 4; halfway gives 2.
    EXPECT_FLOAT_EQ(morph.vertices()[2].x(), 2.0f);
    velRelease(overlay);
    velRelease(base);
    velRelease(target);
}

TEST_F(MeshAnim, MorphedMeshUpdaterKeepsRunning)
{
    VelMesh* source = nullptr;
    VelMesh* target = nullptr;
    makePair(&source, &target);
    auto* updater = new VelMorphedMeshUpdater(VelMesh::PartVertices);
    // The constructor already makes a morph mesh, and createMorphMesh(0) then returns 1.
    ASSERT_NE(updater->morphMesh(), nullptr);
    EXPECT_EQ(updater->createMorphMesh(0), 1);
    updater->morphMesh()->setSource(source);
    updater->morphMesh()->setTarget(target);
    // With the default duration a 1.0 step finishes the morph: advance returns 1 once, then 0
    // while nothing changes.
    EXPECT_EQ(updater->advance(1.0f), 1);
    EXPECT_EQ(updater->advance(1.0f), 0);
    EXPECT_EQ(updater->advance(1.0f), 0);
    EXPECT_EQ(updater->mesh(), updater->morphMesh());
    // After releaseMesh the next advance reports a change again, so the updater keeps running past
    // the end.
    updater->releaseMesh();
    EXPECT_EQ(updater->advance(1.0f), 1);
    velRelease(updater);
    velRelease(source);
    velRelease(target);
}

TEST_F(MeshAnim, TextureFrameUpdaterPicksFramesAtKeyChanges)
{
    auto* framer = new VelTextureAnimFramer(3);
    for (uint32_t i = 0; i < 3; ++i)
        framer->ensureFrame(i);
    // The keys show frames 2, 0 and 1 for 100 each.
    auto* anim = frameAnim(R"({"frame_id": 2, "time": 100}, {"frame_id": 0, "time": 100}, {"frame_id": 1, "time": 100})");
    auto* recorder = new Recorder;
    auto* updater = new VelTextureFrameAnimUpdater;
    // Without a framer advance does nothing and returns 0.
    EXPECT_EQ(updater->advance(0.1f), 0) << "no framer";
    updater->setFramer(framer);
    updater->addTarget(recorder);
    updater->setFrameAnim(anim);
    // Emptied so only the updates below are counted.
    recorder->values.clear();
    // Times 0, 0.05, 0.1 and 0.2. The start shows frame 2, 0.05 is still in the first key, 0.1
    // crosses into frame 0 and 0.2 into frame 1; only the start and the crossings deliver.
    updater->update(nullptr, 0.0);
    updater->update(nullptr, 0.05);
    updater->update(nullptr, 0.05);
    updater->update(nullptr, 0.1);
    ASSERT_EQ(recorder->values.size(), 3u) << "started and two key changes; nothing in between";
    EXPECT_EQ(recorder->values[0], framer->textureFrameAt(2));
    EXPECT_EQ(recorder->values[1], framer->textureFrameAt(0));
    EXPECT_EQ(recorder->values[2], framer->textureFrameAt(1));
    EXPECT_EQ(recorder->codes[0], 39u);
    // clearFramer drops the current frame along with the framer.
    updater->clearFramer();
    EXPECT_EQ(updater->currentFrame(), nullptr);
    velRelease(updater);
    velRelease(recorder);
    velRelease(anim);
    velRelease(framer);
}

}  // namespace

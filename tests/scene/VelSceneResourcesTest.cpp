/*
 * Tests how the scene resource handlers load and prepare scenes, meshes and particle pools through
 * a VelResourceManager that reads from a temporary data directory. The fixture registers the
 * graphics and scene handlers and writes two white TGA textures. It also writes two one-triangle
 * meshes that name those textures and a scene whose single object uses the skinned mesh. It then
 * loads a resource list whose first six entries are fixed. Each test fetches entries by index and
 * checks texture upload, reference counts and the failure codes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ParticlesTestFiles.h"
#include "core/VelRef.h"
#include "graphics/VelGraphicsResources.h"
#include "graphics/VelMesh.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelResourceManager.h"
#include "scene/VelObject3D.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelScene3D.h"
#include "scene/VelSceneResources.h"
#include "support/ResourceTestSupport.h"

namespace {

// One triangle over three vertices, with a single texture whose name is the %s placeholder that
// texturedMesh fills in.
const char kTexturedMesh[] = R"({"vertices_xyz": [0, 0, 0, 1, 0, 0, 1, 1, 0], "triangles": [0, 1, 2],
                                 "textures": [{"name": "%s"}]})";

std::string texturedMesh(const std::string& texture)
{
    std::string text = kTexturedMesh;
    // Replaces the two characters of %s, so texturedMesh("skin") yields a texture entry {"name":
    // "skin"}.
    return text.replace(text.find("%s"), 2, texture);
}

// The real scene and graphics handlers over a temporary data directory,
// textures loaded without uploading so that prepare is what uploads them.
class SceneResourcesTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        registerGraphicsResourceTypes();
        registerSceneResourceTypes();
        // Set before anything loads so every texture the fixture brings in uses the shareable
        // mode; TearDown puts the saved mode back.
        defaultTextureShareMode = VelShareShareable;
        data.write("textures/skin.tga", "");
        data.write("textures/kid.tga", "");
        ASSERT_TRUE(writeWhiteTGA(data.root() + "data/textures/skin.tga"));
        ASSERT_TRUE(writeWhiteTGA(data.root() + "data/textures/kid.tga"));
        data.write("meshes/skinned.vms", texturedMesh("skin"));
        data.write("meshes/kid.vms", texturedMesh("kid"));
        data.write("scenes/one.vsc", R"({"objects": [{"name": "box", "mesh_name": "skinned"}]})");

        // Entries 0 to 5 are overwritten below and the rest keep what namedEntries gives them; the
        // tests address resources by these indices, and entries 4 and 5 name files that are never
        // written.
        std::vector<std::string> entries = veltest::namedEntries(36);
        entries[0] = R"({"file_name": "one", "type": "scene"})";
        entries[1] = R"({"file_name": "skinned", "type": "mesh"})";
        entries[2] = R"({"file_name": "skin", "type": "texture"})";
        entries[3] = R"({"file_name": "pool", "type": "particles"})";
        entries[4] = R"({"file_name": "absent", "type": "particles"})";
        entries[5] = R"({"file_name": "absent", "type": "scene"})";
        data.writeList(veltest::resourceListText(entries));
        // Asserting here stops the test before any index lookup runs against a list that failed to
        // load.
        ASSERT_EQ(manager.loadResourceList(), 0);
    }
    void TearDown() override
    {
        defaultTextureShareMode = savedShareMode;
        sharedResourceManager = savedShared;
    }

    // Member initialisers run before SetUp, so these capture the globals as they were before the
    // fixture changed them.
    const uint8_t savedShareMode = defaultTextureShareMode;
    VelResourceManager* const savedShared = sharedResourceManager;
    // Members are destroyed in reverse order, so manager goes first, then the temporary directory,
    // then savedHandlers.
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    VelResourceManager manager;
};

TEST_F(SceneResourcesTest, ScenePrepareUploadsTheTexturesOfObjectsAndTheirChildren)
{
    VelRef<VelScene3D> scene = VelRef<VelScene3D>::adopt(dynamic_cast<VelScene3D*>(manager.get(0)));
    ASSERT_TRUE(scene);
    VelObject3D* box = scene->objectByName("box");
    ASSERT_TRUE(box && box->mesh() && box->mesh()->texture(0));
    VelTexture* skin = box->mesh()->texture(0);

    // The child is attached after the scene has loaded, so its texture can only be uploaded if
    // prepare walks the children of scene objects.
    VelRef<VelObject3D> child = VelRef<VelObject3D>::adopt(new VelObject3D);
    ASSERT_EQ(child->loadMesh((data.root() + "data/meshes/kid.vms").c_str()), 0);
    VelTexture* kid = child->mesh()->texture(0);
    ASSERT_NE(kid, nullptr);
    box->addChild(child.get());
    // A glName of 0 means not uploaded yet; both textures must change only through the prepare
    // call below.
    EXPECT_EQ(skin->glName(), 0u);
    EXPECT_EQ(kid->glName(), 0u);

    EXPECT_EQ(manager.prepare(0, manager.entry(0)), 0);
    EXPECT_NE(skin->glName(), 0u);
    EXPECT_NE(kid->glName(), 0u);
    // Entry 5 names a scene file that does not exist.
    EXPECT_EQ(manager.get(5), nullptr) << "an unreadable scene gives nothing";
}

TEST_F(SceneResourcesTest, ParticlePools)
{
    // The fixture particle file is copied in as pool.vpr, and flare.tga is written beside it,
    // before entry 3 is fetched for the first time.
    std::ifstream in(std::string(VEL_FIXTURES_DIR) + "/particles/every_key.vpr");
    data.write("particles/pool.vpr", std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(writeWhiteTGA(data.root() + "data/particles/flare.tga"));

    // getPrepared loads and prepares in one call, so the pool's texture must already be uploaded
    // here.
    VelRef<VelParticlesPool> pool =
        VelRef<VelParticlesPool>::adopt(dynamic_cast<VelParticlesPool*>(manager.getPrepared(3)));
    ASSERT_TRUE(pool);
    ASSERT_NE(pool->texture(), nullptr);
    EXPECT_NE(pool->texture()->glName(), 0u);

    VelRef<VelParticlesPool> empty = VelRef<VelParticlesPool>::adopt(dynamic_cast<VelParticlesPool*>(manager.get(4)));
    ASSERT_TRUE(empty) << "a particle file that fails still gives its pool";
    // A pool whose file is missing keeps its defaults of 300 particles, one layer and no texture,
    // and preparing it still returns 0.
    EXPECT_EQ(empty->maxParticles(), 300);
    EXPECT_EQ(empty->layerCount(), 1);
    EXPECT_EQ(empty->texture(), nullptr);
    EXPECT_EQ(manager.prepare(4, manager.entry(4)), 0);

    // Retyping entry 4 as a scene and clearing its prepared flag makes prepare run the scene
    // handler on a pool, which must refuse with -1.
    manager.entry(4)->setType(VelResourceTypeScene);
    manager.entry(4)->setPrepared(false);
    EXPECT_EQ(manager.prepare(4, manager.entry(4)), -1) << "a pool is not a scene";
    // Each prepare function returns -1 for a null object.
    EXPECT_EQ(prepareScene(nullptr), -1);
    EXPECT_EQ(prepareObject3D(nullptr), -1);
    EXPECT_EQ(prepareParticlesPool(nullptr), -1);
}

TEST_F(SceneResourcesTest, MeshFromResource)
{
    VelRef<VelObject3D> object = VelRef<VelObject3D>::adopt(new VelObject3D);
    // With no shared manager, setMeshFromResource has no resources to look in and returns -1.
    sharedResourceManager = nullptr;
    EXPECT_EQ(object->setMeshFromResource(1), -1);

    sharedResourceManager = &manager;
    EXPECT_EQ(object->setMeshFromResource(1), 0);
    VelMesh* mesh = object->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, manager.entry(1)->object());
    EXPECT_EQ(mesh->retainCount(), 1) << "the manager's reference is given back";
    EXPECT_NE(mesh->texture(0)->glName(), 0u) << "the resource is prepared";

    // Asking again for the mesh that is already set returns 1 and takes no further reference.
    EXPECT_EQ(object->setMeshFromResource(1), 1);
    EXPECT_EQ(mesh->retainCount(), 1);

    // Resource 2 is the mesh's own texture: what it is handed must come back.
    const int32_t textureCount = mesh->texture(0)->retainCount();
    // 2 is a texture, 4 a particle pool, 6 one of the filler entries from namedEntries, and 36 the
    // count passed to namedEntries; each must fail and leave the current mesh in place.
    const std::vector<uint32_t> noMesh = {2, 4, 6, 36};
    for (uint32_t index : noMesh) {
        SCOPED_TRACE(index);
        EXPECT_EQ(object->setMeshFromResource(index), -1);
        EXPECT_EQ(object->mesh(), mesh);
    }
    EXPECT_EQ(mesh->texture(0)->retainCount(), textureCount);
}

}  // namespace

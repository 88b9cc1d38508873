/*
 * Drives the graphics resource handlers through a VelResourceManager over a temporary data
 * directory. Each test writes TGA, mesh or frame files under data/, loads a resource list whose
 * leading entries name them, and fetches objects by index with get, getPrepared, acquire or
 * prepare. The option table shows how an entry's JSON "options" object rewrites the pixel format
 * and flags taken from the container defaults; tests change those defaults and the fixture puts
 * them back. Other tests check when a texture gets its GL name, which failures leave nothing
 * behind, and what the prepare functions refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VelRef.h"
#include "graphics/VelGraphicsResources.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureAnimFramer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelResourceManager.h"
#include "support/ResourceTestSupport.h"
#include "TGATestFiles.h"

namespace {

using veltest::resourceListText;

// The real graphics handlers over a temporary data directory; the
// container defaults are put back after each test.
class GraphicsResourcesTest : public veltest::GLTest {
protected:
    // Registers the graphics handlers after the GL base is set up, so every load the manager makes
    // reaches the texture and mesh code.
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        registerGraphicsResourceTypes();
    }
    void TearDown() override
    {
        // Restores the two globals captured when the fixture was constructed, so one test's change
        // to the defaults never reaches the next.
        defaultTextureShareMode = savedShareMode;
        defaultTextureFlags = savedFlags;
    }

    // The list with entries at 0, 1, ...; the rest unnamed meshes.
    void loadList(const std::vector<std::string>& first)
    {
        // The list always has 36 entries whatever the test names, and loadResourceList must return
        // 0 or the helper stops the test here.
        std::vector<std::string> entries = veltest::namedEntries(36);
        for (size_t i = 0; i < first.size(); ++i)
            entries[i] = first[i];
        data.writeList(resourceListText(entries));
        ASSERT_EQ(manager.loadResourceList(), 0);
    }
    void writeTGA(const std::string& relative) const
    {
        // The empty write goes through the data directory helper first; the same path under data/
        // then gets a 2 by 2 TGA of 3 bytes per pixel: 2 × 2 × 3 = 12 bytes, all 200.
        data.write(relative, "");
        ASSERT_TRUE(veltest::writeTestTGA(data.root() + "data/" + relative, 2, 2, 3,
                                          std::vector<uint8_t>(12, 200), false));
    }
    // Null when get fails or the object is not a texture; the caller adopts the reference that get
    // returned.
    VelTexture* texture(uint32_t index) { return dynamic_cast<VelTexture*>(manager.get(index)); }

    // Member initialisers run at construction, before SetUp and the test body, so these hold the
    // defaults that were in force before the test.
    const uint8_t savedShareMode = defaultTextureShareMode;
    const uint8_t savedFlags = defaultTextureFlags;
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    // Declared after data, so the manager is destroyed before the temporary directory.
    VelResourceManager manager;
};

// One row of the option table: the format code and flags expected of the texture loaded from an
// entry with these options.
struct OptionsCase {
    const char* options;  // the JSON of "options"; null: none
    uint8_t format;
    uint8_t flags;        // from defaults 5
};

TEST_F(GraphicsResourcesTest, TextureOptions)
{
    // With these defaults an entry without options gets flags 5 and format 0, as the first row
    // shows.
    defaultTextureFlags = VelTexture::FlagShareable | VelTexture::FlagMipmapped;
    defaultTextureShareMode = VelShareShareable;
    // Read against the first row: mipmap false takes 4 from 5, keep_data true adds 8, and gray,
    // rgba and alpha give formats 4, 1 and 5. Values of the wrong JSON type, or 'GRAY' in
    // capitals, leave the defaults.
    const std::vector<OptionsCase> cases = {
        {nullptr, 0, 5},
        {R"({"mipmap": false, "pixel_format": "gray"})", 4, 1},
        {R"({"keep_data": true})", 0, 13},
        {R"({"keep_data": false, "mipmap": true, "pixel_format": "rgba"})", 1, 5},
        {R"({"mipmap": 0, "keep_data": "yes", "pixel_format": "GRAY"})", 0, 5},
        {R"({"pixel_format": 4})", 0, 5},
        {R"({"pixel_format": "alpha"})", 5, 5},
    };
    std::vector<std::string> entries;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Entry i names file t<i>, the TGA written just below, so table row i is resource index i.
        std::string e = R"({"file_name": "t)" + std::to_string(i) + R"(", "type": "texture")";
        if (cases[i].options)
            e += std::string(R"(, "options": )") + cases[i].options;
        entries.push_back(e + "}");
        writeTGA("textures/t" + std::to_string(i) + ".tga");
    }
    loadList(entries);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].options ? cases[i].options : "no options");
        // adopt takes over the reference get returned, so each texture is released at the end of
        // its iteration.
        VelRef<VelTexture> t = VelRef<VelTexture>::adopt(texture(uint32_t(i)));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->formatCode(), cases[i].format);
        EXPECT_EQ(t->flags(), cases[i].flags);
    }
}

TEST_F(GraphicsResourcesTest, OptionsFollowTheContainerDefaultsAtLoadTime)
{
    writeTGA("textures/a.tga");
    loadList({R"({"file_name": "a", "type": "texture"})"});
    // The defaults change after the list is read but before get, and the texture still takes them,
    // so they are applied when the resource loads.
    defaultTextureFlags = VelTexture::FlagShareable;
    defaultTextureShareMode = VelShareShareable | VelShareUpload;
    VelRef<VelTexture> t = VelRef<VelTexture>::adopt(texture(0));
    ASSERT_TRUE(t);
    // The uploaded bit is masked out because share mode 5 uploads during the load.
    EXPECT_EQ(t->flags() & ~VelTexture::FlagUploaded, VelTexture::FlagShareable);
    EXPECT_NE(t->glName(), 0u) << "share mode 5 uploads while loading";
}

TEST_F(GraphicsResourcesTest, KeepDataKeepsThePixelsAfterTheUpload)
{
    writeTGA("textures/k.tga");
    writeTGA("textures/d.tga");
    loadList({R"({"file_name": "k", "type": "texture", "options": {"keep_data": true}})",
              R"({"file_name": "d", "type": "texture", "options": {"keep_data": false}})"});
    // getPrepared loads and uploads; keep_data decides whether the pixel buffer survives the
    // upload.
    VelRef<VelTexture> kept = VelRef<VelTexture>::adopt(dynamic_cast<VelTexture*>(manager.getPrepared(0)));
    VelRef<VelTexture> dropped = VelRef<VelTexture>::adopt(dynamic_cast<VelTexture*>(manager.getPrepared(1)));
    ASSERT_TRUE(kept && dropped);
    EXPECT_TRUE(kept->isUploaded());
    EXPECT_TRUE(kept->hasPixels());
    EXPECT_TRUE(dropped->isUploaded());
    EXPECT_FALSE(dropped->hasPixels());
}

TEST_F(GraphicsResourcesTest, PreloadedTextureIsUploadedByItsFirstPrepare)
{
    writeTGA("textures/p.tga");
    loadList({R"({"file_name": "p", "type": "texture"})"});
    defaultTextureShareMode = VelShareShareable;
    // acquire puts the loaded object in the entry without preparing it, so the texture has no GL
    // name yet.
    ASSERT_EQ(manager.acquire(0), 1);
    VelTexture* t = dynamic_cast<VelTexture*>(manager.entry(0)->object());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glName(), 0u);

    // The first getPrepared uploads the preloaded object and returns it instead of loading
    // another.
    VelObject* first = manager.getPrepared(0);
    EXPECT_EQ(first, t);
    const uint32_t name = t->glName();
    EXPECT_NE(name, 0u);
    // A second getPrepared keeps the same GL name, so the upload happens once.
    VelObject* second = manager.getPrepared(0);
    EXPECT_EQ(t->glName(), name);
    // Each getPrepared returned a reference and acquire took one; all three are given back.
    velRelease(second);
    velRelease(first);
    manager.release(0);
}

TEST_F(GraphicsResourcesTest, MissingTextureLeavesNothingAndIsRetried)
{
    loadList({R"({"file_name": "late", "type": "texture"})"});
    // A load that fails on a missing file must add no texture to the container and leave the entry
    // empty.
    const size_t before = textureContainer().size();
    EXPECT_EQ(manager.get(0), nullptr);
    EXPECT_EQ(textureContainer().size(), before);
    EXPECT_EQ(manager.entry(0)->object(), nullptr);

    // Once the file exists, the same entry loads on the next get, so the earlier failure was not
    // remembered.
    writeTGA("textures/late.tga");
    VelRef<VelTexture> t = VelRef<VelTexture>::adopt(texture(0));
    ASSERT_TRUE(t);
    // Either state passes because this test leaves the share mode at its default.
    EXPECT_TRUE(t->hasPixels() || t->isUploaded());
    EXPECT_EQ(t->width(), 2u);
}

TEST_F(GraphicsResourcesTest, MeshPrepareUploadsItsTexturesAndItsChildrens)
{
    writeTGA("textures/skin.tga");
    writeTGA("textures/kid.tga");
    // One triangle with one texture named skin, looked up under textures/.
    data.write("meshes/quad.vms", R"({"vertices_xyz": [0, 0, 0, 1, 0, 0, 1, 1, 0], "triangles": [0, 1, 2],
                                       "textures": [{"name": "skin"}]})");
    loadList({R"({"file_name": "quad", "type": "mesh"})"});
    defaultTextureShareMode = VelShareShareable;
    VelRef<VelMesh> mesh = VelRef<VelMesh>::adopt(dynamic_cast<VelMesh*>(manager.get(0)));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->textureCount(), 1);
    VelTexture* skin = mesh->texture(0);
    ASSERT_NE(skin, nullptr);
    // get loads the mesh and its texture without uploading.
    EXPECT_EQ(skin->glName(), 0u);

    // The child's texture is loaded straight from its path, outside the manager, so the test can
    // show that prepare also reaches textures of child meshes.
    VelRef<VelMesh> child = VelRef<VelMesh>::adopt(new VelMesh);
    VelTexture* kid = nullptr;
    ASSERT_GE(loadTexture((data.root() + "data/textures/kid.tga").c_str(), &kid, VelShareShareable, 0), 0);
    child->allocTextures(1);
    child->setTexture(0, kid);
    // kid is still used after its own reference is released, relying on the child mesh holding it.
    velRelease(kid);
    mesh->addChild(child.get());

    // prepare on the mesh entry uploads both the mesh's texture and its child's.
    EXPECT_EQ(manager.prepare(0, manager.entry(0)), 0);
    EXPECT_NE(skin->glName(), 0u);
    EXPECT_NE(kid->glName(), 0u);
}

TEST_F(GraphicsResourcesTest, PrepareRefusesAnObjectOfAnotherType)
{
    writeTGA("textures/x.tga");
    loadList({R"({"file_name": "x", "type": "texture"})"});
    VelObject* o = manager.get(0);
    ASSERT_NE(o, nullptr);
    // Retyped to mesh, the entry holds a texture where a mesh is expected: prepare returns -1 and
    // the entry stays unprepared.
    manager.entry(0)->setType(VelResourceTypeMesh);
    EXPECT_EQ(manager.prepare(0, manager.entry(0)), -1);
    EXPECT_FALSE(manager.entry(0)->isPrepared());
    velRelease(o);

    // Each prepare function returns -1 on a null object.
    EXPECT_EQ(prepareTexture(nullptr), -1);
    EXPECT_EQ(prepareMeshTextures(nullptr), -1);
    EXPECT_EQ(prepareMeshAnimFrames(nullptr), -1);
    EXPECT_EQ(prepareTextureAnimFrames(nullptr), -1);
}

TEST_F(GraphicsResourcesTest, AnimationFrames)
{
    writeTGA("anims/f.tga");
    // One frame, id 0, whose texture is anims/f.tga.
    data.write("anims/frames.vtf", R"({"texture_anim_frames": [{"frame_id": 0, "tex_name": "f"}]})");
    loadList({R"({"file_name": "frames", "type": "texture_anim_frames"})",
              R"({"file_name": "absent", "type": "texture_anim_frames"})",
              R"({"file_name": "absent", "type": "mesh_anim_frames"})"});
    defaultTextureShareMode = VelShareShareable;

    VelRef<VelTextureAnimFramer> frames =
        VelRef<VelTextureAnimFramer>::adopt(dynamic_cast<VelTextureAnimFramer*>(manager.getPrepared(0)));
    ASSERT_TRUE(frames);
    ASSERT_NE(frames->textureFrameAt(0), nullptr);
    VelTexture* t = frames->textureFrameAt(0)->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glName(), 0u) << "frame textures are uploaded by prepareTextureAnimFrames only";
    // Calling prepareTextureAnimFrames directly gives the frame texture its GL name.
    EXPECT_EQ(prepareTextureAnimFrames(frames.get()), 0);
    EXPECT_NE(t->glName(), 0u);

    // Entry 1 names a missing file, yet the texture framer is still returned with no frames; the
    // mesh framer at entry 2 is not returned at all.
    VelRef<VelTextureAnimFramer> empty =
        VelRef<VelTextureAnimFramer>::adopt(dynamic_cast<VelTextureAnimFramer*>(manager.get(1)));
    ASSERT_TRUE(empty) << "a texture frame file that fails still gives its framer";
    EXPECT_EQ(empty->frameCount(), 0u);
    EXPECT_EQ(manager.get(2), nullptr) << "mesh frames come only from a readable file";
}

}  // namespace

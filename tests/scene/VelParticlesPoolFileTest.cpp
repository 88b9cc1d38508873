/*
 * Checks how a particles pool reads and writes its settings as cJSON objects and files: defaults
 * for missing keys, names for enumerations, the texture frame grid, layer key arrays, bounds on
 * sizes, error codes, texture lookup and a full round trip. The fixture switches the global
 * default texture share mode to shareable, so two loads of one image give one texture, and
 * restores it in TearDown after dropping the pool. read parses text and hands it to fromJSON
 * without a file path. fixtureWithTexture copies the fixture into a temporary folder with a white
 * TGA beside it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ParticlesTestFiles.h"
#include "core/VelRef.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "scene/VelParticlesPool.h"
#include "support/GLTestContext.h"

namespace {

// VEL_FIXTURES_DIR must be defined when the tests are compiled.
const std::string kFixture = std::string(VEL_FIXTURES_DIR) + "/particles/every_key.vpr";

// Textures are read and shared but not uploaded: no GL here.
class ParticlesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedShareMode_ = defaultTextureShareMode;
        // Shareable mode is what lets the round-trip test compare the two pools' texture pointers.
        defaultTextureShareMode = VelShareShareable;
        pool_ = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(false));
    }
    void TearDown() override
    {
        pool_.reset();
        defaultTextureShareMode = savedShareMode_;
    }

    // Reads text into the pool; false when it does not parse.
    bool read(const std::string& text)
    {
        cJSON* json = cJSON_Parse(text.c_str());
        if (!json)
            return false;
        const int8_t result = pool_->fromJSON(json, nullptr);
        cJSON_Delete(json);
        // Only 0 from fromJSON counts as success; malformed text never reaches it.
        return result == 0;
    }

    // The fixture copied into the temporary folder with its texture beside it.
    std::string fixtureWithTexture()
    {
        std::ifstream in(kFixture);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string path = dir_.file("every_key.vpr");
        // The copy holds the fixture's texture name, flare, which then resolves to the TGA written
        // beside it.
        std::ofstream(path) << text;
        // The helper's default size gives the 4-pixel-wide texture checked later.
        EXPECT_TRUE(writeWhiteTGA(dir_.file("flare.tga")));
        return path;
    }

    uint8_t savedShareMode_ = 0;
    VelRef<VelParticlesPool> pool_;
    veltest::TempDir dir_;
};

TEST_F(ParticlesFileTest, FixtureSetsEveryKey)
{
    ASSERT_EQ(pool_->loadFile(kFixture.c_str()), 0);
    EXPECT_EQ(pool_->maxParticles(), 300);
    EXPECT_EQ(pool_->createCount(), 1);
    EXPECT_EQ(pool_->sortingType(), VelParticlesPool::SortCameraDistance);
    EXPECT_EQ(pool_->shapeType(), VelParticlesPool::ShapeBillboard);
    EXPECT_EQ(pool_->lifeTime(), 2.0f);
    EXPECT_EQ(pool_->particlesPerSecond(), 40.0f);
    EXPECT_EQ(pool_->updateFreq(), 25);
    EXPECT_EQ(pool_->spread(), 0.5f);
    EXPECT_EQ(pool_->lockedPositionAxis(), -1);
    EXPECT_EQ(pool_->frameCount(), 16);
    ASSERT_NE(pool_->lockedDirection(), nullptr);
    EXPECT_EQ(pool_->lockedDirection()->spread, 0.2f);
    EXPECT_EQ(pool_->lockedDirection()->lockTime, 0.75f);
    ASSERT_EQ(pool_->layerCount(), 1);
    const VelParticlesLayer* layer = pool_->layer(0);
    EXPECT_EQ(layer->blending(), 3);
    EXPECT_TRUE(layer->depthTest());
    EXPECT_FALSE(layer->depthMask());
    EXPECT_EQ(layer->colorComponents(), 4);
    ASSERT_EQ(layer->colorKeyCount(), 3);
    EXPECT_EQ(layer->colorKeyValue(1)[1], 0.8f);
    EXPECT_EQ(layer->colorKeyTime(2), 2.0f);
    ASSERT_EQ(layer->sizeKeyCount(), 2);
    EXPECT_EQ(layer->sizeKeyValue(0), 0.2f);
    ASSERT_EQ(layer->textureKeyCount(), 4);
    EXPECT_EQ(layer->textureKeyValue(3), 3);
    EXPECT_EQ(layer->textureKeyTime(3), 1.5f);
}

TEST_F(ParticlesFileTest, MissingKeysTakeTheDefaultsNotThePreviousValues)
{
    pool_->setSpread(9.0f);
    pool_->setSortingType(3);
    ASSERT_TRUE(read("{}"));
    EXPECT_EQ(pool_->maxParticles(), 0);
    EXPECT_EQ(pool_->layerCount(), 0);
    EXPECT_EQ(pool_->spread(), 1.0f);
    EXPECT_EQ(pool_->sortingType(), 0);
    EXPECT_EQ(pool_->updateFreq(), 25);
    EXPECT_EQ(pool_->frameCount(), 0);
    // A null object is refused with -1.
    EXPECT_EQ(pool_->fromJSON(nullptr, nullptr), -1);
}

TEST_F(ParticlesFileTest, NamesAndSettings)
{
    const struct {
        const char* json;
        uint8_t sorting;
        uint8_t shape;
        int8_t axis;
    } cases[] = {
        {R"({"sorting_type":true})", 1, 1, -1},
        {R"({"sorting_type":"axis_z","shape_type":"plane_xz"})", 7, 4, -1},
        {R"({"sorting_type":"nearest","shape_type":"cube"})", 0, 0, -1},
        {R"({"locked_position_axis":"axis_y"})", 0, 1, 1},
        {R"({"locked_position_axis":"axis_w"})", 0, 1, -1},
    };
    // Each read starts from defaults, so only the named keys change. Boolean true gives sorting 1,
    // an unknown sorting or shape name gives 0 while an absent shape stays 1, and an unknown axis
    // name gives -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ASSERT_TRUE(read(c.json));
        EXPECT_EQ(pool_->sortingType(), c.sorting);
        EXPECT_EQ(pool_->shapeType(), c.shape);
        EXPECT_EQ(pool_->lockedPositionAxis(), c.axis);
    }
    ASSERT_TRUE(read(R"({"sorting_type":true})"));
    // Sorting 1 is written by its name, camera_distance, not as the boolean it was read from.
    cJSON* json = pool_->toJSON();
    EXPECT_STREQ(cJSON_GetObjectItem(json, "sorting_type")->valuestring, "camera_distance");
    cJSON_Delete(json);
}

TEST_F(ParticlesFileTest, FrameGridFromTheFile)
{
    ASSERT_TRUE(read(R"({"texture_frames_matrix":[4,4]})"));
    ASSERT_EQ(pool_->frameCount(), 16);
    const VelParticlesFrame* f0 = pool_->frame(0);
    // Frame 0 is the top-left cell of the 4 × 4 grid, u 0 to 0.25 and v 0.75 to 1, so v rises
    // upward and frames run along rows from the top; frame 4 starts the second row, v 0.5 to 0.75.
    EXPECT_EQ(f0->corners[0].x(), 0.0f);
    EXPECT_EQ(f0->corners[2].x(), 0.25f);
    EXPECT_EQ(f0->corners[0].y(), 0.75f);
    EXPECT_EQ(f0->corners[2].y(), 1.0f);
    EXPECT_EQ(pool_->frame(4)->corners[0].y(), 0.5f);
    EXPECT_EQ(pool_->frame(4)->corners[2].y(), 0.75f);
    for (const char* bad : {R"({"texture_frames_matrix":[4]})", R"({"texture_frames_matrix":[4,"4"]})",
                            R"({"texture_frames_matrix":[65535,65535]})", R"({"texture_frames_matrix":[65537,1]})",
                            R"({"texture_frames_matrix":[-1,1]})", R"({"texture_frames_matrix":[2,1e300]})"}) {
        // A bad matrix (one number, a string, a product past the limit, a count too large, a
        // negative or a huge number) leaves no frames but does not fail the read.
        ASSERT_TRUE(read(bad));
        EXPECT_EQ(pool_->frameCount(), 0) << bad;
    }
}

TEST_F(ParticlesFileTest, KeyArraysMustAgree)
{
    const struct {
        const char* layer;
        uint16_t colorKeys;
        uint16_t sizeKeys;
    } cases[] = {
        {R"("color_keys_rgb":[1,0,0,0,1,0],"color_key_times":[0,1])", 2, 0},
        {R"("color_keys_rgb":[1,0,0,0,1,0],"color_key_times":[0,1,2])", 0, 0},
        {R"("color_keys_gray":[],"color_key_times":[])", 0, 0},
        {R"("size_keys":[1,2],"size_key_times":[0])", 0, 0},
        {R"("size_keys":[1,2],"size_key_times":[0,1])", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        // The key layer_2 fills layer index 1 and leaves index 0 empty; each read starts over, so
        // no earlier layer remains.
        ASSERT_TRUE(read(std::string(R"({"layer_2":{)") + c.layer + "}}"));
        ASSERT_EQ(pool_->layer(0), nullptr);
        ASSERT_NE(pool_->layer(1), nullptr);
        // Values must match the times times the components: six RGB values with two times are two
        // keys, but three times or empty arrays give none, and two size values need two times.
        EXPECT_EQ(pool_->layer(1)->colorKeyCount(), c.colorKeys);
        EXPECT_EQ(pool_->layer(1)->sizeKeyCount(), c.sizeKeys);
    }
}

TEST_F(ParticlesFileTest, LockedDirectionAndKeyTimeDefaults)
{
    ASSERT_TRUE(read(R"({"locked_direction":{},"layer_1":{"size_keys":[1,2,3],"size_key_times":[0,5,1]}})"));
    ASSERT_NE(pool_->lockedDirection(), nullptr);
    // An empty locked_direction object gives spread 0.5 and lock time 0.75.
    EXPECT_EQ(pool_->lockedDirection()->spread, 0.5f);
    EXPECT_EQ(pool_->lockedDirection()->lockTime, 0.75f);
    // A refused time falls back to even spacing over the life, 0, 1.5, 3 for three keys, while an
    // in-range time that is out of order is kept as given.
    const VelParticlesLayer* layer = pool_->layer(0);
    EXPECT_EQ(layer->sizeKeyTime(1), 1.5f);  // 5 is beyond the life time of 3
    EXPECT_EQ(layer->sizeKeyTime(2), 1.0f);
}

TEST_F(ParticlesFileTest, SizesFromTheFileAreBounded)
{
    ASSERT_TRUE(read(R"({"max_num_particles":2000000000})"));
    // An oversized record count is refused and the file default of 0 stays.
    EXPECT_EQ(pool_->maxParticles(), 0);
    ASSERT_TRUE(read(R"({"layer_1":{"texture_keys":[1e300,-5,2.9],"texture_key_times":[0,1,2]}})"));
    // Texture key values are clamped to 0..65535 and truncated: 1e300 gives 65535, -5 gives 0, 2.9
    // gives 2.
    EXPECT_EQ(pool_->layer(0)->textureKeyValue(0), 65535);
    EXPECT_EQ(pool_->layer(0)->textureKeyValue(1), 0);
    EXPECT_EQ(pool_->layer(0)->textureKeyValue(2), 2);

    std::string many = R"({"layer_1":{"size_keys":[)";
    std::string times;
    for (int i = 0; i < 65536; ++i) {
        many += i ? ",1" : "1";
        times += i ? ",0" : "0";
    }
    many += R"(],"size_key_times":[)" + times + "]}}";
    ASSERT_TRUE(read(many));
    // 65536 keys are one more than a 16-bit count holds, so the whole track is dropped.
    EXPECT_EQ(pool_->layer(0)->sizeKeyCount(), 0);
}

TEST_F(ParticlesFileTest, LoadAndSaveCodes)
{
    const std::string empty = dir_.file("empty.vpr");
    const std::string garbage = dir_.file("garbage.vpr");
    std::ofstream(empty).close();
    std::ofstream(garbage) << "{not json";
    // loadFile answers -1 for a null path and for text that does not parse, -2 for a missing file
    // and -3 for an empty one; saveFile answers -1 for a null path, -2 when the folder is missing
    // and -3 when the write fails, as on /dev/full.
    EXPECT_EQ(pool_->loadFile(nullptr), -1);
    EXPECT_EQ(pool_->loadFile(dir_.file("missing.vpr").c_str()), -2);
    EXPECT_EQ(pool_->loadFile(empty.c_str()), -3);
    EXPECT_EQ(pool_->loadFile(garbage.c_str()), -1);
    EXPECT_EQ(pool_->saveFile(nullptr, true), -1);
    EXPECT_EQ(pool_->saveFile(dir_.file("no/such/dir.vpr").c_str(), true), -2);
    EXPECT_EQ(pool_->saveFile("/dev/full", false), -3);
}

TEST_F(ParticlesFileTest, TextureNamesStayInsideTheirFolders)
{
    const std::string path = fixtureWithTexture();
    ASSERT_EQ(pool_->loadFile(path.c_str()), 0);
    ASSERT_NE(pool_->texture(), nullptr);
    EXPECT_EQ(pool_->texture()->width(), 4u);
    // A name that climbs out with .., an absolute path or an empty name loads no texture and
    // clears the old one, yet fromJSON still returns 0.
    for (const char* name : {"../flare", "/tmp/flare", ""}) {
        const std::string text = std::string(R"({"texture_file_name":")") + name + "\"}";
        cJSON* json = cJSON_Parse(text.c_str());
        ASSERT_EQ(pool_->fromJSON(json, path.c_str()), 0);
        cJSON_Delete(json);
        EXPECT_EQ(pool_->texture(), nullptr) << name;
    }

    // Not beside the file: the shared texture folder of the data directory.
    const std::string savedData = dataDirectory;
    setDataDirectory(dir_.path().c_str());
    ASSERT_EQ(createDirectories(dir_.file("data/textures").c_str()), 0);
    ASSERT_TRUE(writeWhiteTGA(dir_.file("data/textures/spark.tga"), 2));
    // The folder elsewhere does not exist, so the lookup falls back to data/textures under the
    // data directory, finds the file by its name and returns 1; the 2-pixel width shows which file
    // was read.
    EXPECT_EQ(pool_->loadTexture(dir_.file("elsewhere/spark.tga").c_str()), 1);
    ASSERT_NE(pool_->texture(), nullptr);
    EXPECT_EQ(pool_->texture()->width(), 2u);
    // A texture found nowhere returns -2 and leaves the pool without one.
    EXPECT_EQ(pool_->loadTexture(dir_.file("missing.tga").c_str()), -2);
    EXPECT_EQ(pool_->texture(), nullptr);
    EXPECT_EQ(pool_->loadTexture(nullptr), -1);
    // The data directory is global, so it is put back for later tests.
    setDataDirectory(savedData.c_str());
}

TEST_F(ParticlesFileTest, WrittenFileReadsBackTheSame)
{
    ASSERT_EQ(pool_->loadFile(fixtureWithTexture().c_str()), 0);
    ASSERT_NE(pool_->texture(), nullptr);
    pool_->setLockedPositionAxis(2);
    pool_->createLayer(1);
    pool_->layer(1)->setColorComponents(1);
    pool_->layer(1)->setAlphaKeys(true);
    pool_->layer(1)->setColorKeyCount(2);
    // Layer 1 gets settings the fixture lacks (one alpha component, multiply blending, the
    // disabled bit), so the file must carry them too.
    pool_->layer(1)->setBlending(4);
    pool_->layer(1)->setDisabled(true);
    const std::string path = dir_.file("round.vpr");
    ASSERT_EQ(pool_->saveFile(path.c_str(), true), 0);
    cJSON* written = pool_->toJSON();
    // The texture is written as its bare name, without folder or extension.
    EXPECT_STREQ(cJSON_GetObjectItem(written, "texture_file_name")->valuestring, "flare");
    cJSON_Delete(written);

    auto back = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(false));
    ASSERT_EQ(back->loadFile(path.c_str()), 0);
    EXPECT_EQ(back->maxParticles(), 300);
    EXPECT_EQ(back->sortingType(), pool_->sortingType());
    EXPECT_EQ(back->lifeTime(), 2.0f);
    EXPECT_EQ(back->particlesPerSecond(), 40.0f);
    EXPECT_EQ(back->spread(), 0.5f);
    EXPECT_EQ(back->lockedPositionAxis(), 2);
    EXPECT_EQ(back->frameCount(), 16);
    EXPECT_EQ(back->texture(), pool_->texture());  // the same file, shared
    ASSERT_NE(back->lockedDirection(), nullptr);
    EXPECT_EQ(back->lockedDirection()->spread, 0.2f);
    for (uint8_t l = 0; l < 2; ++l) {
        const VelParticlesLayer* a = pool_->layer(l);
        const VelParticlesLayer* b = back->layer(l);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->flags(), a->flags());
        EXPECT_EQ(b->blending(), a->blending());
        EXPECT_EQ(b->colorComponents(), a->colorComponents());
        ASSERT_EQ(b->colorKeyCount(), a->colorKeyCount());
        for (uint16_t i = 0; i < a->colorKeyCount(); ++i) {
            EXPECT_EQ(b->colorKeyTime(i), a->colorKeyTime(i));
            for (int k = 0; k < a->colorComponents(); ++k)
                EXPECT_EQ(b->colorKeyValue(i)[k], a->colorKeyValue(i)[k]);
        }
        ASSERT_EQ(b->sizeKeyCount(), a->sizeKeyCount());
        for (uint16_t i = 0; i < a->sizeKeyCount(); ++i) {
            EXPECT_EQ(b->sizeKeyValue(i), a->sizeKeyValue(i));
            EXPECT_EQ(b->sizeKeyTime(i), a->sizeKeyTime(i));
        }
        ASSERT_EQ(b->textureKeyCount(), a->textureKeyCount());
        for (uint16_t i = 0; i < a->textureKeyCount(); ++i) {
            EXPECT_EQ(b->textureKeyValue(i), a->textureKeyValue(i));
            EXPECT_EQ(b->textureKeyTime(i), a->textureKeyTime(i));
        }
    }

    // Without a frame table the writer still writes 1 x 1.
    ASSERT_TRUE(read("{}"));
    ASSERT_EQ(pool_->saveFile(path.c_str(), false), 0);
    ASSERT_EQ(back->loadFile(path.c_str()), 0);
    EXPECT_EQ(back->frameCount(), 1);
}

}  // namespace

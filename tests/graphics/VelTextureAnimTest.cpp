/*
 * Tests the texture animation framer and its frames without GL, except the last test. It covers
 * reading frame lists from JSON, turning fractional or pixel corners and pivots into texture
 * coordinates, finding textures beside the frame file or in the texture folder, and writing JSON
 * and files back. The fixture points the data directory at a temporary tree holding data/anims and
 * data/textures and makes textures shareable. TearDown restores both and checks that the texture
 * container is empty, so every test must release what it loads or attaches. read() wraps a frame
 * list in the top-level object and gives a path inside anims, so relative texture names resolve
 * there.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureAnimFramer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "support/GLTestContext.h"
#include "graphics/TGATestFiles.h"

namespace {

using JSONPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JSONPtr parse(const std::string& text)
{
    return JSONPtr(cJSON_Parse(text.c_str()), &cJSON_Delete);
}

bool writeBlank(const std::string& path, int w, int h)
{
    // Writes a one-byte-per-pixel TGA with every pixel 128; the size_t cast keeps w * h from
    // overflowing int.
    return veltest::writeTestTGA(path, w, h, 1, std::vector<uint8_t>(size_t(w) * h, 128), false);
}

// Textures stay off GL; a folder data/anims/ under a data directory.
class TextureFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so TearDown can put the global mode back; shareable mode lets a second load of the
        // same file return the same texture object.
        savedMode_ = defaultTextureShareMode;
        defaultTextureShareMode = VelShareShareable;
        anims_ = dir_.path() + "/data/anims/";
        ASSERT_EQ(createDirectories(anims_.c_str()), 0);
        ASSERT_EQ(createDirectories((dir_.path() + "/data/textures").c_str()), 0);
        setDataDirectory(dir_.path().c_str());
    }
    void TearDown() override
    {
        // Cleared before the leak check so no later test resolves names inside this temporary
        // tree.
        setDataDirectory("");
        defaultTextureShareMode = savedMode_;
        EXPECT_TRUE(textureContainer().empty()) << "a test leaked a texture";
    }
    int8_t read(VelTextureAnimFramer* framer, const std::string& frames)
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        JSONPtr json = parse(R"({"texture_anim_frames": [)" + frames + "]}");
        EXPECT_NE(json, nullptr);
        // The frame file path need not exist; only its folder matters for finding textures.
        return framer->fromJSON(json.get(), (anims_ + "fx.vtf").c_str());
    }

    veltest::TempDir dir_;
    std::string anims_;
    uint8_t savedMode_ = 0;
};

// corners holds eight floats, a u then a v for each of the four corners in order.
void expectCorners(const VelTextureAnimFrame* frame, const std::vector<float>& corners)
{
    for (int8_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(frame->texCoordU(k), corners[size_t(k) * 2]) << "corner " << int(k);
        EXPECT_FLOAT_EQ(frame->texCoordV(k), corners[size_t(k) * 2 + 1]) << "corner " << int(k);
    }
}

TEST_F(TextureFrames, FrameIdsMakeSlots)
{
    VelTextureAnimFramer framer;
    // Only integer ids 0 to 65535 make slots: the string, 2e9, -4 and 65536 are dropped, so the
    // count is the highest kept id plus one (3 + 1 = 4) and ids 1 and 2 stay empty.
    ASSERT_EQ(read(&framer, R"({"frame_id": 0}, {"frame_id": 3}, {"frame_id": "2"}, {"frame_id": 2e9},
                               {"frame_id": -4}, {"frame_id": 65536})"),
              0);
    EXPECT_EQ(framer.frameCount(), 4u) << "ids beyond 65535 and negative ones are skipped";
    EXPECT_NE(framer.textureFrameAt(0), nullptr);
    EXPECT_EQ(framer.textureFrameAt(1), nullptr);
    EXPECT_EQ(framer.textureFrameAt(2), nullptr);
    EXPECT_NE(framer.textureFrameAt(3), nullptr);
    // A null document is refused with -1.
    EXPECT_EQ(framer.fromJSON(nullptr, nullptr), -1);
    // An object without the frame key still succeeds and leaves no frames, so reading replaces
    // what was loaded before.
    ASSERT_EQ(framer.fromJSON(parse("{}").get(), nullptr), 0);
    EXPECT_EQ(framer.frameCount(), 0u);
}

TEST_F(TextureFrames, CoordinatesFromFractionsAndPixels)
{
    ASSERT_TRUE(writeBlank(anims_ + "sheet.tga", 256, 128));
    ASSERT_TRUE(writeBlank(anims_ + "square.tga", 64, 64));
    VelTextureAnimFramer framer;
    // Fractional v is flipped: a given v of 0 comes out as 1 and 0.5 stays 0.5. Pixel corner 31 on
    // a 64-texel side comes out as 0.5, as (31 + 1) / 64 would give, with v flipped the same way.
    ASSERT_EQ(read(&framer, R"({"frame_id": 0, "tex_name": "sheet", "tex_coords_uv": [0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5]},
                               {"frame_id": 1, "tex_name": "square", "pixel_tex_coords_uv": [0, 0, 31, 0, 31, 31, 0, 31]},
                               {"frame_id": 2, "pixel_tex_coords_uv": [0, 0, 31, 0, 31, 31, 0, 31]})"),
              0);
    const VelTextureAnimFrame* fractions = framer.textureFrameAt(0);
    ASSERT_NE(fractions->texture(), nullptr);
    expectCorners(fractions, {0, 1, 0.5f, 1, 0.5f, 0.5f, 0, 0.5f});
    // The frame size is the corner span times the texture size: 0.5 * 256 = 128 and 0.5 * 128 =
    // 64.
    EXPECT_EQ(fractions->pixelWidth(), 128);
    EXPECT_EQ(fractions->pixelHeight(), 64);
    expectCorners(framer.textureFrameAt(1), {0, 1, 0.5f, 1, 0.5f, 0.5f, 0, 0.5f});
    EXPECT_TRUE(framer.textureFrameAt(2)->isDefaultTexCoords()) << "pixel corners need a texture";
}

TEST_F(TextureFrames, TexturesComeFromTheFileFolderThenTheTextureFolder)
{
    // boom sits beside the frame file, smoke only in the texture folder, and nowhere in neither;
    // the widths tell which file was picked.
    ASSERT_TRUE(writeBlank(anims_ + "boom.tga", 2, 2));
    ASSERT_TRUE(writeBlank(dir_.path() + "/data/textures/smoke.tga", 4, 4));
    VelTextureAnimFramer framer;
    ASSERT_EQ(read(&framer, R"({"frame_id": 0, "tex_name": "boom"}, {"frame_id": 1, "tex_name": "smoke"},
                               {"frame_id": 2, "tex_name": "nowhere"})"),
              0);
    EXPECT_EQ(framer.textureFrameAt(0)->texture()->width(), 2u);
    EXPECT_EQ(framer.textureFrameAt(1)->texture()->width(), 4u);
    EXPECT_EQ(framer.textureFrameAt(2)->texture(), nullptr);
    // A frame whose texture failed to load refuses to bind with -1 instead of binding nothing.
    EXPECT_EQ(framer.textureFrameAt(2)->bindTexture(), -1);
}

TEST_F(TextureFrames, PivotsFollowEachOther)
{
    ASSERT_TRUE(writeBlank(anims_ + "cell.tga", 16, 16));
    VelTextureAnimFramer framer;
    ASSERT_EQ(read(&framer, R"({"frame_id": 0, "tex_name": "cell", "pixel_pivot_point": [8, 4]},
                               {"frame_id": 1, "tex_name": "cell", "pivot_point": [0.25, 0.5], "pixel_pivot_point": [1, 1]},
                               {"frame_id": 2, "pivot_point": 3, "pixel_pivot_point": [1, 1]})"),
              0);
    // Pixel pivot (8, 4) on a 16 x 16 texture gives 8 / 16 = 0.5 and 4 / 16 = 0.25.
    EXPECT_FLOAT_EQ(framer.textureFrameAt(0)->pivotX(), 0.5f);
    EXPECT_FLOAT_EQ(framer.textureFrameAt(0)->pivotY(), 0.25f);
    // When both pivots are given, the fractional one wins: 0.25 * 16 = 4 and 0.5 * 16 = 8, not the
    // pixel pivot (1, 1).
    EXPECT_EQ(framer.textureFrameAt(1)->pixelPivotX(), 4);
    EXPECT_EQ(framer.textureFrameAt(1)->pixelPivotY(), 8);
    EXPECT_EQ(framer.textureFrameAt(2)->pixelPivotX(), 0) << "a pivot that is no array hides the pixel pivot";
}

TEST(VelTextureAnimFrame, EmptyTexturesAndBadNumbersAreHarmless)
{
    // A plain TEST without the fixture, so the texture here is released by hand and never reaches
    // the leak check.
    VelTextureAnimFrame frame;
    auto* empty = new VelTexture;
    frame.setTexture(empty);
    // A new texture starts at one reference and setTexture adds one.
    EXPECT_EQ(empty->retainCount(), 2);
    frame.setPixelTexCoord(1, 5, 5);
    frame.setPixelTexCoordX(1, 5);
    EXPECT_TRUE(frame.isDefaultTexCoords()) << "pixel setters do nothing on an empty texture";
    frame.setPixelPivot(3, 3);
    EXPECT_FLOAT_EQ(frame.pivotX(), 0.0f) << "no divide by a zero pixel size";
    frame.setPivot(0.5f, 0.5f);
    EXPECT_EQ(frame.pixelPivotX(), 0);

    // NaN and huge values must not disturb the frame; with a zero-size texture the pixel width
    // stays 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    frame.setTexCoordU(1, nan);
    frame.setPivot(nan, 1e30f);
    EXPECT_EQ(frame.pixelWidth(), 0);
    frame.setTexture(nullptr);
    EXPECT_EQ(empty->retainCount(), 1);
    velRelease(empty);
}

TEST(VelTextureAnimFrame, MirroredCellsHaveAPositiveSize)
{
    VelTexture texture;
    texture.setFormatCode(VelTexture::FormatLuminance);
    // 100 x 10 luminance pixels give the frame a width to derive from the u span.
    ASSERT_EQ(texture.allocatePixels(100, 10), 0);
    VelTextureAnimFrame frame;
    frame.setTexture(&texture);
    EXPECT_EQ(frame.pixelWidth(), 100);
    frame.setTexCoordU(0, 1.0f);
    frame.setTexCoordU(1, 0.25f);
    // Corner 0 at u 1.0 and corner 1 at u 0.25 span |0.25 - 1.0| * 100 = 75, so a mirrored cell is
    // measured by absolute distance.
    EXPECT_EQ(frame.pixelWidth(), 75);
    frame.setTexCoordU(1, 1e9f);
    // Pixel sizes are clamped to 16 bits, so 1e9 * 100 stops at 65535.
    EXPECT_EQ(frame.pixelWidth(), 65535) << "saturated";
    // Detached before the stack texture is destroyed, because the frame holds a reference to it.
    frame.setTexture(nullptr);
}

TEST_F(TextureFrames, WritesWhatItReadsBack)
{
    ASSERT_TRUE(writeBlank(anims_ + "wood.tga", 8, 8));
    // Two slots, only slot 1 filled, so toJSON writes one item and slot 0 is skipped.
    VelTextureAnimFramer framer(2);
    ASSERT_EQ(framer.loadFrameTexture(1, (anims_ + "wood.tga").c_str()), 0);
    framer.setFrameTexCoordV(1, 1, 0.5f);
    framer.setFramePivot(1, 0.5f, 0.25f);
    JSONPtr json(framer.toJSON(), &cJSON_Delete);
    const cJSON* frames = cJSON_GetObjectItem(json.get(), "texture_anim_frames");
    ASSERT_EQ(cJSON_GetArraySize(frames), 1);
    const cJSON* item = cJSON_GetArrayItem(frames, 0);
    EXPECT_EQ(cJSON_GetObjectItem(item, "frame_id")->valueint, 1);
    EXPECT_STREQ(cJSON_GetObjectItem(item, "tex_name")->valuestring, "wood") << "no .tga to extend twice";
    EXPECT_NE(cJSON_GetObjectItem(item, "tex_coords_uv"), nullptr) << "one v off the default is written";

    const std::string path = anims_ + "saved.vtf";
    ASSERT_EQ(framer.saveToFile(path.c_str(), true), 0);
    VelTextureAnimFramer back;
    // Loading back recreates the count from the highest id, 1 + 1 = 2; shareable mode makes the
    // reload hit the already loaded texture.
    ASSERT_EQ(back.loadFromFile(path.c_str()), 0);
    ASSERT_EQ(back.frameCount(), 2u);
    const VelTextureAnimFrame* frame = back.textureFrameAt(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->texture(), framer.textureFrameAt(1)->texture()) << "the same shared texture";
    EXPECT_FLOAT_EQ(frame->texCoordV(1), 0.5f);
    EXPECT_FLOAT_EQ(frame->pivotY(), 0.25f);

    VelTextureAnimFramer empty;
    JSONPtr bare(empty.toJSON(), &cJSON_Delete);
    // cJSON_GetArraySize on an object counts its members, so an empty framer still writes its
    // single top-level key.
    EXPECT_EQ(cJSON_GetArraySize(bare.get()), 1);
    // Writing to a full device fails at the write stage with -3.
    EXPECT_EQ(empty.saveToFile("/dev/full", false), -3);
    EXPECT_EQ(empty.loadFromFile(nullptr), -1);
    // An empty framer has no slot 0 and answers -1; framer has slot 0 but no frame in it and
    // answers -2.
    EXPECT_EQ(empty.applyFrame(0), -1);
    EXPECT_EQ(framer.applyFrame(0), -2);
    EXPECT_EQ(framer.loadFrameTexture(5, "x"), -1);
}

class TextureFramesGL : public veltest::GLTest {};

TEST_F(TextureFramesGL, ApplyFrameBindsAndPointsAtTheCorners)
{
    // Uploaded at once so applyFrame can bind a real GL name.
    VelTexture* texture = nullptr;
    ASSERT_EQ(createTexture("cell", &texture, VelShareUpload, 0, 4, 4, 0), 0);
    VelTextureAnimFramer framer(1);
    ASSERT_EQ(framer.ensureFrame(0), 0);
    framer.textureFrameAt(0)->setTexture(texture);
    // Unbinding first makes the binding check below prove that applyFrame bound the texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(framer.applyFrame(0), 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture->glName());
    GLvoid* pointer = nullptr;
    // applyFrame also points the client texture-coordinate array at the frame's own corner array.
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, framer.textureFrameAt(0)->texCoords());
    EXPECT_EQ(framer.frameTexCoords(0), framer.textureFrameAt(0)->texCoords());
    // Clearing frames drops the frame's reference before the creator's last one is released.
    framer.clearFrames();
    velRelease(texture);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

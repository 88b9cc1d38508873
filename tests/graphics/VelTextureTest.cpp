/*
 * Tests texture loading and sharing through the global texture container, along with pixel access,
 * fill, copy, flip, wrap-mode names and the container listing. Loads are looked up by the djb2
 * hash of their path and handed out retained, with return codes 0 (read from file), 1 (shared) and
 * negative values for failures. The fixture sets the global share mode to VelShareShareable and
 * writes a fresh TGA for each test. TearDown requires the container to be empty, so every test
 * must release each texture it obtained.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/VelObject.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelHash.h"
#include "math/VelColor4F.h"
#include "support/GLTestContext.h"
#include "graphics/TGATestFiles.h"

namespace {

// CPU suite: nothing uploads, since the share mode lacks the upload bit.
class TextureSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so TearDown can put the global back and later suites see their own share mode.
        savedMode_ = defaultTextureShareMode;
        defaultTextureShareMode = VelShareShareable;
        path_ = dir_.file("wood.tga");
        ASSERT_TRUE(veltest::writeSolidTGA(path_, 10, 20, 30));
    }
    void TearDown() override
    {
        defaultTextureShareMode = savedMode_;
        // Checked after each test body, so a missing velRelease shows up here rather than in the
        // test that leaked.
        EXPECT_TRUE(textureContainer().empty()) << "a test leaked a texture";
    }

    veltest::TempDir dir_;
    std::string path_;
    uint8_t savedMode_ = 0;
};

TEST_F(TextureSharing, SecondLoadSharesWithoutReadingTheFile)
{
    VelTexture* a = nullptr;
    VelTexture* b = nullptr;
    // A first load of a path returns 0 because it reads the file; the hash is taken over the full
    // path, while the name keeps only the file part.
    ASSERT_EQ(loadTexture(path_.c_str(), &a), 0);
    EXPECT_EQ(a->hash(), djb2Hash(path_.c_str()));
    ASSERT_NE(a->name(), nullptr);
    EXPECT_EQ(*a->name(), "wood.tga");
    EXPECT_TRUE(a->hasPixels());
    // With the file gone, a return of 1 can only come from the container, proving that sharing
    // does not read the file.
    std::remove(path_.c_str());
    ASSERT_EQ(loadTexture(path_.c_str(), &b), 1);
    EXPECT_EQ(a, b);
    // Sharing retains the same object rather than creating a second entry, so both pointers need
    // their own release.
    EXPECT_EQ(a->retainCount(), 2);
    EXPECT_EQ(textureContainer().size(), 1u);
    // b is no longer null, so the load refuses to overwrite it; callers must reset the out pointer
    // before each load.
    EXPECT_EQ(loadTexture(path_.c_str(), &b), -2) << "*out already set";
    velRelease(b);
    velRelease(a);
}

// firstFlags go to the first load, secondMode governs the lookup, and expected is the second
// load's return: 1 when shared, 0 when a fresh texture was read.
struct ShareCase {
    const char* what;
    uint8_t firstFlags;
    uint8_t secondMode;
    int32_t expected;
};

class ShareModeTable : public TextureSharing, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareModeTable, SharesOnlyWhatTheModeAdmits)
{
    const ShareCase& c = GetParam();
    VelTexture* first = nullptr;
    VelTexture* second = nullptr;
    // The container is empty here, so this load always reads the file and returns 0 whatever the
    // mode.
    ASSERT_EQ(loadTextureWithMode(path_.c_str(), &first, VelShareAny, c.firstFlags, 0), 0);
    EXPECT_EQ(loadTextureWithMode(path_.c_str(), &second, c.secondMode, 0, 0), c.expected) << c.what;
    // When the second load returns 0, two distinct textures with the same hash coexist, and both
    // are released.
    EXPECT_EQ(first == second, c.expected == 1);
    velRelease(second);
    velRelease(first);
}

// Read as bits, the table shows that mode 1 admits shareable textures, mode 2 admits non-shareable
// ones, 3 admits both and 0 admits none.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShareModeTable,
    ::testing::Values(ShareCase{"mode 1 shares a shareable texture", VelTexture::FlagShareable, 1, 1},
                      ShareCase{"mode 1 skips a non-shareable one", 0, 1, 0},
                      ShareCase{"mode 2 skips a shareable one", VelTexture::FlagShareable, 2, 0},
                      ShareCase{"mode 2 shares a non-shareable one", 0, 2, 1},
                      ShareCase{"mode 3 shares either", 0, 3, 1},
                      ShareCase{"mode 0 never shares", VelTexture::FlagShareable, 0, 0}));

TEST_F(TextureSharing, KeepPixelsReloadsASharedTextureWithoutPixels)
{
    VelTexture* a = nullptr;
    VelTexture* b = nullptr;
    ASSERT_EQ(loadTextureWithMode(path_.c_str(), &a, 1, VelTexture::FlagShareable, 0), 0);
    // Dropping the pixels leaves a shared texture without data, which the keep-pixels request must
    // refill.
    a->freePixels();
    ASSERT_EQ(loadTextureWithMode(path_.c_str(), &b, 1, VelTexture::FlagKeepPixels, 0), 1);
    EXPECT_TRUE(a->hasPixels());
    EXPECT_EQ(a->flags(), VelTexture::FlagShareable) << "sharing leaves the texture's own flags";
    velRelease(b);
    velRelease(a);
}

TEST_F(TextureSharing, FailedLoadLeavesTheTextureForTheCaller)
{
    VelTexture* t = nullptr;
    // A missing file still registers and hands out the empty texture with -3, so the caller owns a
    // reference and must release it.
    EXPECT_EQ(loadTexture(dir_.file("missing.tga").c_str(), &t), -3);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(textureContainer().size(), 1u);
    velRelease(t);
    EXPECT_EQ(loadTexture(nullptr, &t), -2);
}

TEST_F(TextureSharing, AnEmptySharedTextureIsLoadedNotHandedOut)
{
    const std::string later = dir_.file("later.tga");
    VelTexture* failed = nullptr;
    // The failed load leaves an empty texture in the container under this path's hash.
    ASSERT_EQ(loadTexture(later.c_str(), &failed), -3);
    // Still missing: the share reports the failure instead of success.
    VelTexture* again = nullptr;
    EXPECT_EQ(loadTexture(later.c_str(), &again), -3);
    EXPECT_EQ(again, failed);
    velRelease(again);
    // Once the file exists the shared texture is filled.
    ASSERT_TRUE(veltest::writeSolidTGA(later, 1, 2, 3));
    // Reset because a load refuses a non-null out pointer.
    again = nullptr;
    // The share finds the empty texture, loads the now-present file into it and reports 1.
    EXPECT_EQ(loadTexture(later.c_str(), &again), 1);
    EXPECT_TRUE(failed->hasPixels());
    velRelease(again);
    velRelease(failed);
}

TEST_F(TextureSharing, CreateTextureMakesABlankImageOfTheFormat)
{
    VelTexture* t = nullptr;
    // Luminance-alpha uses 2 bytes per pixel, so 4 x 2 pixels make 16 bytes; index 15 is the last
    // byte, which must be zero.
    ASSERT_EQ(createTexture("blank", &t, 1, 0, 4, 2, VelTexture::FormatLuminanceAlpha), 0);
    EXPECT_EQ(t->bytesPerPixel(), 2);
    EXPECT_EQ(t->width(), 4u);
    EXPECT_EQ(t->pixels()[15], 0);
    EXPECT_EQ(*t->name(), "blank");
    VelTexture* u = nullptr;
    // Released whatever the outcome, since TearDown demands an empty container.
    EXPECT_EQ(createTexture("big", &u, 1, 0, 40000, 1, 0), -3);
    velRelease(u);
    velRelease(t);
    EXPECT_EQ(createTexture(nullptr, &t, 1, 0, 1, 1, 0), -2);
}

TEST_F(TextureSharing, FindTextureIgnoresHashZero)
{
    // A stack texture is still found by findTexture and leaves the container when it goes out of
    // scope, which keeps TearDown's check satisfied.
    VelTexture t;
    t.setFlags(VelTexture::FlagShareable);
    // Hash 0 is never matched, even with mode 3; for hash 77 the shareable flag excludes the
    // texture from mode 2, and mode 0 finds nothing.
    EXPECT_EQ(findTexture(0, 3), nullptr);
    t.setHash(77);
    EXPECT_EQ(findTexture(77, 3), &t);
    EXPECT_EQ(findTexture(77, 2), nullptr);
    EXPECT_EQ(findTexture(77, 0), nullptr);
}

TEST_F(TextureSharing, LoadTGAOfTheSamePathIsNothingToDo)
{
    VelTexture t;
    // loadTGA returns 0 after reading, and 1 for the path it already holds, even once the file is
    // removed; a different missing path gives -1 and drops the pixels.
    ASSERT_EQ(t.loadTGA(path_.c_str()), 0);
    std::remove(path_.c_str());
    EXPECT_EQ(t.loadTGA(path_.c_str()), 1);
    EXPECT_EQ(t.loadTGA(dir_.file("other.tga").c_str()), -1);
    EXPECT_FALSE(t.hasPixels());
    EXPECT_EQ(t.loadTGA(nullptr), -1);
}

TEST(VelTexture, PixelAccessByPositionAndFraction)
{
    VelTexture t;
    t.setFormatCode(VelTexture::FormatRGBA);
    ASSERT_EQ(t.allocatePixels(4, 2), 0);
    const VelColor4F colour(1.0f, 0.5f, 0.0f, 0.25f);
    // Fractions scale by the size: 0.75 x 4 gives column 3 and 0.5 x 2 gives row 1, so the colour
    // lands at pixelAddress(3, 1), which returns the 4 bytes per pixel.
    ASSERT_EQ(t.setPixelColorAt(0.75f, 0.5f, &colour), 0);
    uint8_t* p = nullptr;
    ASSERT_EQ(t.pixelAddress(3, 1, &p), 4);
    // Channels are scaled by 255 and truncated: 0.5 gives 127.5, stored as 127, and 0.25 gives
    // 63.75, stored as 63.
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[3], 63);
    VelColor4F back;
    // 0.99 x 4 = 3.96 and 0.99 x 2 = 1.98 truncate to the same pixel (3, 1).
    ASSERT_EQ(t.colorAt(&back, 0.99f, 0.99f), 0);
    EXPECT_FLOAT_EQ(back.red(), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions must lie in [0, 1); 1.0, negatives, values too large for a column, NaN and
    // infinities are all refused by each accessor.
    for (float bad : {-0.1f, 1.0f, 3e9f, nan, -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(t.pixelAddressAt(&p, bad, 0.0f), -1) << bad;
        EXPECT_EQ(t.colorAt(&back, 0.0f, bad), -1) << bad;
        EXPECT_EQ(t.setPixelBytesAt(bad, 0.5f, p), -1) << bad;
        EXPECT_EQ(t.setPixelColorAt(0.5f, bad, &colour), -1) << bad;
    }
    // Column 4 is one past the last column of a width-4 texture.
    EXPECT_EQ(t.pixelAddress(4, 0, &p), -1);
    EXPECT_EQ(t.setPixelBytes(0, 0, nullptr), -1);
}

TEST(VelTexture, GreyPixelsTakeTheMeanOfTheChannels)
{
    VelTexture t;
    t.setFormatCode(VelTexture::FormatLuminanceAlpha);
    ASSERT_EQ(t.allocatePixels(1, 1), 0);
    const VelColor4F colour(1.0f, 0.5f, 0.0f, 0.2f);
    ASSERT_EQ(t.setPixelColor(0, 0, &colour), 0);
    // Grey is the mean of red, green and blue: (1 + 0.5 + 0) / 3 = 0.5, times 255 truncated to
    // 127; alpha 0.2 x 255 = 51.
    EXPECT_EQ(t.pixels()[0], 127);
    EXPECT_EQ(t.pixels()[1], 51);
}

TEST(VelTexture, FillCopyAndFlip)
{
    VelTexture t;
    ASSERT_EQ(t.allocatePixels(1, 2), 0);  // format 0: three bytes
    const uint8_t two[2] = {7, 8};
    EXPECT_EQ(t.fillPixelBytes(0, two, 3), -1) << "a count equal to the bytes per pixel";
    EXPECT_EQ(t.fillPixelBytes(2, two, 2), -1);
    // The bytes land at offset 1 of each 3-byte pixel, so byte 4 (pixel 1, offset 1) holds 7;
    // offset 2 with 2 bytes would run past the pixel's end.
    ASSERT_EQ(t.fillPixelBytes(1, two, 2), 0);
    EXPECT_EQ(t.pixels()[4], 7);
    t.pixels()[0] = 1;
    ASSERT_EQ(t.flipVertically(), 0);
    // With two rows of 3 bytes, flipping moves byte 0 of row 0 to byte 3 of row 1.
    EXPECT_EQ(t.pixels()[3], 1);

    VelTexture grey;
    grey.setFormatCode(VelTexture::FormatLuminance);
    ASSERT_EQ(grey.allocatePixels(1, 2), 0);
    // Channel 1 is copied into grey channel 0; channel 3 does not exist in a 3-byte source (-1),
    // channel 1 does not exist in a one-byte target (-2), and a source of a different size gives
    // -3.
    EXPECT_EQ(grey.copyChannel(&t, 1, 0), 0);
    EXPECT_EQ(grey.pixels()[1], 7);
    EXPECT_EQ(grey.copyChannel(&t, 3, 0), -1);
    EXPECT_EQ(grey.copyChannel(&t, 0, 1), -2);
    VelTexture small;
    ASSERT_EQ(small.allocatePixels(1, 1), 0);
    EXPECT_EQ(grey.copyChannel(&small, 0, 0), -3);
    VelTexture empty;
    EXPECT_EQ(empty.flipVertically(), -1);
    EXPECT_EQ(empty.fillPixelBytes(0, two, 0), -1);
    EXPECT_EQ(t.checkPixels(nullptr), -1);
    EXPECT_EQ(t.checkPixels(two), 0);
    EXPECT_EQ(t.allocatePixels(0, 1), -1);
}

TEST(VelTexture, WrapModeNamesAndGLMapping)
{
    // Names match exactly and case-sensitively; unknown or null names fall back to mode 0.
    EXPECT_EQ(parseWrapMode("clip"), 3);
    EXPECT_EQ(parseWrapMode("mirrored_repeat"), 2);
    EXPECT_EQ(parseWrapMode("Clip"), 0);
    EXPECT_EQ(parseWrapMode(nullptr), 0);
    EXPECT_STREQ(wrapModeName(1), "extend");
    EXPECT_EQ(wrapModeName(4), nullptr);
    // The four modes map onto two GL values: 0 and 2 give repeat, while 1 and 3 give
    // clamp-to-edge.
    EXPECT_EQ(glWrapMode(0), 0x2901);  // GL_REPEAT
    EXPECT_EQ(glWrapMode(1), 0x812F);  // GL_CLAMP_TO_EDGE
    EXPECT_EQ(glWrapMode(2), 0x2901);
    EXPECT_EQ(glWrapMode(3), 0x812F);
}

TEST(VelTexture, ListingPrintsEachTexture)
{
    VelTexture t;
    t.setName("wood.tga");
    t.setHash(42);
    t.setFlags(VelTexture::FlagShareable);
    testing::internal::CaptureStdout();
    printTextures();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("-------- print textures container --------\n0: ptr="), std::string::npos);
    // The hash is printed twice, with a trailing d; refs is 1 because the stack texture was never
    // retained.
    EXPECT_NE(out.find(", hash=42d, refs=1, sharing=1, name=wood.tga, hash=42d\n"), std::string::npos);
    EXPECT_NE(out.find("---------------------------------------\n"), std::string::npos);
}

}  // namespace

/*
 * Tests the TGA decoder, the file reader and writer, and the VelImage wrapper around them. Files
 * are built in memory as an 18-byte header plus a body and passed to decodeTGA. Its width, height
 * and depth outputs start at the sentinel 99, so the tests can see them set on success and zeroed
 * on refusal. Two parameterised tables pin the decoded pixels of accepted files and the null
 * results of rejected ones. Further tests cover velImageByteSize's bounds, the fixture files, the
 * writer's header and error codes, and round trips through files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/VelImage.h"
#include "graphics/VelTGA.h"
#include "math/VelColor4F.h"
#include "support/GLTestContext.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes header(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor)
{
    // Byte 2 holds the image type, bytes 12–13 the width and 14–15 the height (both
    // little-endian), 16 the bits per pixel, and 17 the descriptor, whose 0x20 bit marks a
    // top-down file.
    Bytes b(18, 0);
    b[2] = type;
    b[12] = uint8_t(w);
    b[13] = uint8_t(w >> 8);
    b[14] = uint8_t(h);
    b[15] = uint8_t(h >> 8);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

Bytes tga(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor, const Bytes& body)
{
    Bytes b = header(type, w, h, depth, descriptor);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

struct Decoded {
    std::unique_ptr<uint8_t[]> pixels;
    uint32_t width = 99;
    uint32_t height = 99;
    uint8_t bpp = 99;
    Bytes bytes() const
    {
        // The product is taken in size_t so width × height × bpp cannot wrap, and a null result
        // gives an empty vector.
        return pixels ? Bytes(pixels.get(), pixels.get() + size_t(width) * height * bpp) : Bytes();
    }
};

Decoded decode(const Bytes& file, int32_t flipMode)
{
    Decoded d;
    d.pixels.reset(decodeTGA(file.data(), file.size(), &d.width, &d.height, &d.bpp, flipMode));
    return d;
}

std::string fixture(const char* name)
{
    return std::string(VEL_FIXTURES_DIR) + "/tga/" + name;
}

Bytes readBytes(const std::string& path)
{
    Bytes out;
    // A path that cannot be opened yields an empty vector, which the size checks then fail on.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(uint8_t(c));
    std::fclose(f);
    return out;
}

// Two rows of two BGR pixels as stored: first row (1, 2, 3) (4, 5, 6),
// second row (7, 8, 9) (10, 11, 12).
const Bytes kTwoByTwo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct DecodeCase {
    const char* what;
    Bytes file;
    int32_t flip;
    uint32_t width, height;
    uint8_t bpp;
    Bytes pixels;
};

class TGADecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// A flip of 1 asks for the bottom row first and 0 for the top row first. For multi-byte pixels the
// first and third bytes are also exchanged, so stored (1, 2, 3) reads (3, 2, 1).
TEST_P(TGADecodeTable, DecodesThePixels)
{
    const DecodeCase& c = GetParam();
    const Decoded d = decode(c.file, c.flip);
    ASSERT_NE(d.pixels, nullptr) << c.what;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.bpp, c.bpp);
    EXPECT_EQ(d.bytes(), c.pixels) << c.what;
}

Bytes withIdAndColorMap()
{
    Bytes b = header(2, 1, 1, 24, 0);
    // Byte 0 is the ID length, byte 1 the colour-map type, bytes 5–6 the map length and byte 7 its
    // entry size in bits.
    b[0] = 5;    // ID length
    b[1] = 1;    // colour map present
    b[5] = 4;    // four entries
    b[7] = 24;   // of three bytes each
    for (int i = 0; i < 5; ++i)
        b.push_back(0xEE);
    for (int i = 0; i < 12; ++i)
        b.push_back(0xCC);
    // The decoder must skip 5 ID bytes and 4 × 3 = 12 map bytes to reach the stored pixel (30, 20,
    // 10), which reads back as (10, 20, 30).
    b.insert(b.end(), {30, 20, 10});
    return b;
}

// In type 10 data, a packet byte with its top bit set repeats the next pixel (low 7 bits + 1)
// times, so 0x83 gives 4. Without that bit, the byte is followed by that many literal pixels, so
// 0x01 gives 2. A run may span rows, and one longer than the image is cut at its end.
INSTANTIATE_TEST_SUITE_P(
    Images, TGADecodeTable,
    ::testing::Values(
        DecodeCase{"bottom-up file, bottom row first asked: unflipped, red and blue exchanged",
                   tga(2, 2, 2, 24, 0, kTwoByTwo), 1, 2, 2, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        DecodeCase{"bottom-up file, top row first asked: rows reversed", tga(2, 2, 2, 24, 0, kTwoByTwo), 0, 2, 2, 3,
                   {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        DecodeCase{"top-down file, bottom row first asked: rows reversed", tga(2, 2, 2, 24, 0x20, kTwoByTwo), 1, 2, 2,
                   3, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        DecodeCase{"top-down file, top row first asked: unflipped", tga(2, 2, 2, 24, 0x20, kTwoByTwo), 0, 2, 2, 3,
                   {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        DecodeCase{"one row is never flipped", tga(2, 2, 1, 24, 0, {1, 2, 3, 4, 5, 6}), 0, 2, 1, 3,
                   {3, 2, 1, 6, 5, 4}},
        DecodeCase{"three rows keep the middle one", tga(3, 1, 3, 8, 0, {1, 2, 3}), 0, 1, 3, 1, {3, 2, 1}},
        DecodeCase{"grey type 3: one byte, no exchange", tga(3, 3, 1, 8, 0, {7, 8, 9}), 1, 3, 1, 1, {7, 8, 9}},
        DecodeCase{"type 2 at depth 8 reads one byte", tga(2, 2, 1, 8, 0, {7, 8}), 1, 2, 1, 1, {7, 8}},
        DecodeCase{"depth 32 keeps alpha last", tga(2, 1, 1, 32, 0, {1, 2, 3, 4}), 1, 1, 1, 4, {3, 2, 1, 4}},
        DecodeCase{"run 0x83 gives four copies", tga(10, 4, 1, 24, 0, {0x83, 1, 2, 3}), 1, 4, 1, 3,
                   {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        DecodeCase{"raw packet 0x01 gives two literals", tga(10, 2, 1, 24, 0, {0x01, 1, 2, 3, 4, 5, 6}), 1, 2, 1, 3,
                   {3, 2, 1, 6, 5, 4}},
        DecodeCase{"a run crosses rows", tga(10, 2, 2, 8, 0, {0x82, 5, 0x00, 6}), 1, 2, 2, 1, {5, 5, 5, 6}},
        DecodeCase{"a run past the end is cut", tga(10, 2, 1, 8, 0, {0xFF, 9}), 1, 2, 1, 1, {9, 9}},
        DecodeCase{"ID field and colour map are skipped", withIdAndColorMap(), 1, 1, 1, 3, {10, 20, 30}}));

struct RejectCase {
    const char* what;
    Bytes file;
};

class TGARejectTable : public ::testing::TestWithParam<RejectCase> {};

TEST_P(TGARejectTable, GivesNullAndZeroOutputs)
{
    const RejectCase& c = GetParam();
    // Each file is refused under both row orders, and the outputs, which start at 99, must come
    // back zeroed.
    for (int32_t flip : {0, 1}) {
        const Decoded d = decode(c.file, flip);
        EXPECT_EQ(d.pixels, nullptr) << c.what;
        EXPECT_EQ(d.width, 0u);
        EXPECT_EQ(d.height, 0u);
        EXPECT_EQ(d.bpp, 0);
    }
}

Bytes hugeRunLengthHeader()
{
    // 16384 × 16384 × 4 is 1 GiB, a size velImageByteSize accepts, yet only ten data bytes follow;
    // the test expects null all the same.
    Bytes b = header(10, 16384, 16384, 32, 0);
    b.insert(b.end(), 10, 0xFF);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TGARejectTable,
    ::testing::Values(RejectCase{"colour-mapped type 1", tga(1, 1, 1, 8, 0, {1})},
                      RejectCase{"type 11", tga(11, 1, 1, 8, 0, {1})},
                      RejectCase{"depth 16", tga(2, 1, 1, 16, 0, {1, 2})},
                      RejectCase{"width 0", tga(2, 0, 1, 24, 0, {})},
                      RejectCase{"height 0", tga(2, 1, 0, 24, 0, {})},
                      RejectCase{"a side of 32769", tga(3, 32769, 1, 8, 0, Bytes(32769, 0))},
                      RejectCase{"17 bytes", Bytes(17, 0)},
                      RejectCase{"type 2 one byte short", tga(2, 2, 2, 24, 0, Bytes(11, 0))},
                      RejectCase{"type 10 cut inside a packet", tga(10, 2, 1, 24, 0, {0x01, 1, 2, 3, 4, 5})},
                      RejectCase{"a huge run-length image with ten bytes of data", hugeRunLengthHeader()},
                      RejectCase{"colour map reaching past the end", [] {
                                     Bytes b = header(2, 1, 1, 24, 0);
                                     b[1] = 1;
                                     // 255 entries of 32 bits need 1020 bytes, but only three
                                     // bytes follow the header.
                                     b[5] = 0xFF;
                                     b[7] = 32;
                                     b.insert(b.end(), {1, 2, 3});
                                     return b;
                                 }()}));

TEST(VelTGA, SizeFunctionBoundsSidesDepthAndTotal)
{
    // Sides from 1 to 32768 and depths up to 4 are accepted, so 2 × 3 × 4 gives 24. A side of
    // 32769 or 0, a negative side, or a depth of 5 gives 0.
    EXPECT_EQ(velImageByteSize(2, 3, 4), 24u);
    EXPECT_EQ(velImageByteSize(32768, 1, 1), 32768u);
    EXPECT_EQ(velImageByteSize(32769, 1, 1), 0u);
    EXPECT_EQ(velImageByteSize(0, 1, 1), 0u);
    EXPECT_EQ(velImageByteSize(1, -1, 1), 0u);
    EXPECT_EQ(velImageByteSize(1, 1, 5), 0u);
    // 16384² × 4 and 32768² × 1 both come to 2^30 and are accepted.
    EXPECT_EQ(velImageByteSize(16384, 16384, 4), size_t(1) << 30);
    // 32768 x 32768 x 4 would be 4 GiB: above the bound, and it would wrap
    // to 0 in 32 bits.
    EXPECT_EQ(velImageByteSize(32768, 32768, 4), 0u);
    EXPECT_EQ(velImageByteSize(32768, 32768, 1), size_t(1) << 30);
}

TEST(VelTGA, ReadsFixtureFiles)
{
    uint32_t w = 0, h = 0;
    uint8_t bpp = 0;
    // readTGA takes a std::string path here and a C string below; the trailing 1 asks for the
    // bottom row first.
    std::unique_ptr<uint8_t[]> p(readTGA(fixture("rgb24_bottom_up.tga"), &w, &h, &bpp, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Bytes(p.get(), p.get() + 12), (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));

    p.reset(readTGA(fixture("rgba32_rle_top_down.tga").c_str(), &w, &h, &bpp));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(bpp, 4);
    // Top row first: two opaque reds, then blue at alpha 128 and green.
    EXPECT_EQ(Bytes(p.get(), p.get() + 16),
              (Bytes{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 255}));

    p.reset(readTGA(fixture("grey8_id_colormap.tga"), &w, &h, &bpp));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Bytes(p.get(), p.get() + 2), (Bytes{10, 200}));
}

TEST(VelTGA, UnreadablePathsGiveNullAndZeroOutputs)
{
    veltest::TempDir dir;
    // A directory, a missing file and a truncated fixture must each fail, and the outputs start at
    // 5 so their zeroing shows.
    for (const std::string& path : {dir.path(), dir.file("missing.tga"), fixture("truncated.tga")}) {
        uint32_t w = 5, h = 5;
        uint8_t bpp = 5;
        EXPECT_EQ(readTGA(path, &w, &h, &bpp, 1), nullptr) << path;
        EXPECT_EQ(w, 0u);
        EXPECT_EQ(h, 0u);
        EXPECT_EQ(bpp, 0);
    }
    uint32_t w = 5, h = 5;
    uint8_t bpp = 5;
    // The C-string form with a null path also returns null.
    EXPECT_EQ(readTGA(static_cast<const char*>(nullptr), &w, &h, &bpp), nullptr);
}

TEST(VelTGA, WriterHeaderAndArguments)
{
    veltest::TempDir dir;
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    for (int32_t topDown : {0, 1}) {
        const std::string path = dir.file("w.tga");
        // The writer emits the 18-byte header and then the pixels unchanged, 24 bytes for 2 × 1 ×
        // 3, and topDown sets the 0x20 descriptor bit.
        ASSERT_EQ(writeTGA(path.c_str(), 2, 1, 3, pixels, topDown), 0);
        const Bytes file = readBytes(path);
        ASSERT_EQ(file.size(), 24u);
        EXPECT_EQ(file[2], 2);
        EXPECT_EQ(file[12], 2);
        EXPECT_EQ(file[14], 1);
        EXPECT_EQ(file[16], 24);
        EXPECT_EQ(file[17], topDown ? 0x20 : 0);
        EXPECT_EQ(Bytes(file.begin() + 18, file.end()), Bytes(pixels, pixels + 6));
    }

    const std::string four = dir.file("four.tga");
    // Four bytes per pixel is refused with −1, and no file may exist afterwards.
    EXPECT_EQ(writeTGA(four.c_str(), 2, 1, 4, pixels, 0), -1);
    struct stat info;
    EXPECT_NE(stat(four.c_str(), &info), 0) << "no file for a refused image";
    std::vector<uint8_t> wide(70000 * 3);
    // Width 0, width 70000, a null path and null pixels also give −1. A directory as the path
    // gives −2, and /dev/full, where writes fail for lack of space, gives −4.
    EXPECT_EQ(writeTGA(four.c_str(), 0, 1, 3, pixels, 0), -1);
    EXPECT_EQ(writeTGA(four.c_str(), 70000, 1, 3, wide.data(), 0), -1);
    EXPECT_EQ(writeTGA(nullptr, 2, 1, 3, pixels, 0), -1);
    EXPECT_EQ(writeTGA(four.c_str(), 2, 1, 3, nullptr, 0), -1);
    EXPECT_EQ(writeTGA(dir.path().c_str(), 2, 1, 3, pixels, 0), -2);
    EXPECT_EQ(writeTGA("/dev/full", 2, 1, 3, pixels, 0), -4) << "a full disk shows at flush or close";
}

TEST(VelTGA, WrittenFileReadsBackWithRedAndBlueExchanged)
{
    veltest::TempDir dir;
    const std::string path = dir.file("rt.tga");
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(writeTGA(path.c_str(), 1, 2, 3, pixels, 0), 0);
    uint32_t w = 0, h = 0;
    uint8_t bpp = 0;
    // The stored rows (1, 2, 3) and (4, 5, 6) come back as (6, 5, 4) and (3, 2, 1).
    std::unique_ptr<uint8_t[]> p(readTGA(path, &w, &h, &bpp, 0));
    ASSERT_NE(p, nullptr);
    // Stored bottom row first, read top row first: rows swap too.
    EXPECT_EQ(Bytes(p.get(), p.get() + 6), (Bytes{6, 5, 4, 3, 2, 1}));
}

TEST(VelImage, AllocateZeroFillsAndRefusesBadSizes)
{
    // A new 2 × 2 × 3 image holds 12 zero bytes.
    VelImage image(2, 2, 3);
    ASSERT_NE(image.pixels(), nullptr);
    EXPECT_EQ(Bytes(image.pixels(), image.pixels() + 12), Bytes(12, 0));
    EXPECT_EQ(image.allocate(0, 2, 3), -1);
    // 70000 exceeds the 32768 side bound, and a refusal keeps the earlier 2 × 2 size.
    EXPECT_EQ(image.allocate(70000, 2, 3), -1);
    EXPECT_EQ(image.width(), 2u) << "a refused size leaves the image as it was";
    // 65535² × 4 bytes is refused by the size bound, so the constructor leaves no pixels and a
    // width of 0.
    VelImage empty(65535, 65535, 4);
    EXPECT_EQ(empty.pixels(), nullptr);
    EXPECT_EQ(empty.width(), 0u);
}

TEST(VelImage, LoadedImageSavesAndLoadsBackTheSamePicture)
{
    veltest::TempDir dir;
    for (int32_t flip : {0, 1}) {
        VelImage image;
        ASSERT_EQ(image.loadTGA(fixture("rgb24_bottom_up.tga").c_str(), flip), 0);
        ASSERT_NE(image.name(), nullptr);
        // loadTGA records the path it was given as the image's name.
        EXPECT_EQ(*image.name(), fixture("rgb24_bottom_up.tga"));
        const std::string path = dir.file("again.tga");
        ASSERT_EQ(image.saveTGA(path.c_str()), 0);
        VelImage again;
        // The saved file is reloaded with the same flip, so its bytes must match the first load
        // exactly.
        ASSERT_EQ(again.loadTGA(path.c_str(), flip), 0);
        ASSERT_EQ(again.width(), 2u);
        EXPECT_EQ(Bytes(again.pixels(), again.pixels() + 12), Bytes(image.pixels(), image.pixels() + 12))
            << "flip " << flip;
        // The bottom-left pixel is red either way.
        VelColor4F c;
        // With flip 1 row 0 is the bottom row; with flip 0 the bottom of this two-row image is row
        // 1.
        ASSERT_EQ(again.colorAtPixel(0, flip == 1 ? 0 : 1, &c), 0);
        EXPECT_TRUE(c.equals(1, 0, 0, 1));
    }
}

TEST(VelImage, ColorAtPixelFollowsTheByteOrderAndDepth)
{
    VelImage image(1, 1, 3);
    // By default the first byte is red, so a lone 255 there reads as opaque red. After switching
    // to BGR, the same byte reads as blue.
    image.pixels()[0] = 255;
    VelColor4F c(0.f, 0.f, 0.f, 0.f);
    ASSERT_EQ(image.colorAtPixel(0, 0, &c), 0);
    EXPECT_TRUE(c.equals(1, 0, 0, 1));
    image.setPixelOrder(VelImage::OrderBGR, false);
    ASSERT_EQ(image.colorAtPixel(0, 0, &c), 0);
    EXPECT_TRUE(c.equals(0, 0, 1, 1));

    VelImage grey(1, 1, 1);
    // 51 / 255 = 0.2, which lands in red for a one-byte pixel.
    grey.pixels()[0] = 51;
    VelColor4F g(0.f, 0.f, 0.f, 0.25f);
    ASSERT_EQ(grey.colorAtPixel(0, 0, &g), 0);
    EXPECT_FLOAT_EQ(g.red(), 0.2f);
    EXPECT_FLOAT_EQ(g.alpha(), 0.25f) << "one-byte pixels leave alpha alone";

    // x = 1 is outside a one-pixel-wide image, and a null output is refused; both give −1, as does
    // saving an image with no pixels.
    EXPECT_EQ(grey.colorAtPixel(1, 0, &g), -1);
    EXPECT_EQ(grey.colorAtPixel(0, 0, nullptr), -1);
    EXPECT_EQ(VelImage().saveTGA("/tmp/never.tga"), -1);
}

}  // namespace

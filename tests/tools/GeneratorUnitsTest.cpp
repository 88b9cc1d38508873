// The generator's building blocks with exact values: TGA headers, the Ogg
// checksum and page rewrite, camera aiming, rounding, and font cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Face.h"
#include "FontBaker.h"
#include "Image.h"
#include "Json.h"
#include "OggWriter.h"
#include "Vec.h"

using namespace datagen;

namespace {

TEST(GeneratorUnits, TgaHeadersByDepth)
{
    // Each case gives the expected image type and bit depth for a channel count. One channel gives
    // type 3 at 8 bits, while 3 and 4 channels give type 2 at 24 and 32 bits.
    struct Case {
        int w, h, channels;
        uint8_t type, depth;
    } cases[] = {{256, 128, 3, 2, 24}, {1024, 64, 4, 2, 32}, {512, 2048, 1, 3, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> hdr = tgaHeader(c.w, c.h, c.channels);
        ASSERT_EQ(hdr.size(), 18u);
        std::vector<uint8_t> want(18, 0);
        want[2] = c.type;
        // Width and height are stored low byte first, so 1024 becomes 0x00 then 0x04 at bytes 12
        // and 13.
        want[12] = c.w & 0xff;
        want[13] = c.w >> 8;
        want[14] = c.h & 0xff;
        want[15] = c.h >> 8;
        want[16] = c.depth;
        want[17] = 0x20;
        EXPECT_EQ(hdr, want) << c.w << "x" << c.h << "x" << c.channels;
    }
}

TEST(GeneratorUnits, TgaPixelsAreBgrTopRowFirst)
{
    Image img(2, 2, 4);
    img.set(0, 0, {1, 0, 0, 0.5});
    img.set(1, 1, {0, 0, 1, 1});
    std::vector<uint8_t> b = img.encodeTga();
    // An 18-byte header, then 2x2 pixels of 4 bytes each.
    ASSERT_EQ(b.size(), 18u + 16u);
    // First pixel written is the top-left: red as B, G, R, A.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.begin() + 22), (std::vector<uint8_t>{0, 0, 255, 128}));
    // Bytes 30..33 are the fourth pixel written, the bottom-right one, so the blue set at (1, 1)
    // shows up as B=255.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 30, b.begin() + 34), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(GeneratorUnits, OggChecksumOfTheCheckString)
{
    const char* check = "123456789";
    EXPECT_EQ(oggCrc(reinterpret_cast<const uint8_t*>(check), 9), 0x89A1897Fu);
}

// Builds a page with the given number of segments, each segment 10 bytes of fill after the header
// and its lacing table. Serial and checksum are left zero, so setOggSerial must write both.
// page(2, 7) is 27 + 2 + 20 = 49 bytes.
std::vector<uint8_t> page(uint8_t segments, uint8_t fill)
{
    std::vector<uint8_t> p(27 + segments, 0);
    std::memcpy(p.data(), "OggS", 4);
    p[26] = segments;
    for (int i = 0; i < segments; ++i) {
        p[27 + i] = 10;
        p.insert(p.end(), 10, fill);
    }
    return p;
}

TEST(GeneratorUnits, SerialRewriteKeepsEveryPageChecked)
{
    std::vector<uint8_t> data = page(2, 7);
    std::vector<uint8_t> second = page(1, 9);
    data.insert(data.end(), second.begin(), second.end());
    ASSERT_TRUE(setOggSerial(data, 0x01020304));
    // The second page starts right after the first page's 49 bytes and is 27 + 1 + 10 = 38 bytes
    // long.
    for (size_t at : {size_t(0), size_t(27 + 2 + 20)}) {
        size_t size = at == 0 ? 49 : 38;
        std::vector<uint8_t> p(data.begin() + at, data.begin() + at + size);
        // The serial is stored low byte first at bytes 14..17, so 0x01020304 puts 4 at byte 14 and
        // 1 at byte 17.
        EXPECT_EQ(p[14], 4);
        EXPECT_EQ(p[17], 1);
        uint32_t stored = p[22] | (p[23] << 8) | (p[24] << 16) | (static_cast<uint32_t>(p[25]) << 24);
        // The checksum is computed over the page with its own field at bytes 22..25 zeroed, so
        // that field is cleared before comparing.
        std::memset(p.data() + 22, 0, 4);
        EXPECT_EQ(stored, oggCrc(p.data(), p.size()));
    }
    // Not whole pages: refused.
    std::vector<uint8_t> cut(data.begin(), data.end() - 3);
    EXPECT_FALSE(setOggSerial(cut, 1));
    std::vector<uint8_t> junk(40, 'x');
    EXPECT_FALSE(setOggSerial(junk, 1));
}

TEST(GeneratorUnits, AimingGivesTheEngineRotation)
{
    struct Case {
        Vec3 dir;
        double rx, ry;
    } cases[] = {
        {{0, 0, -1}, 0, 0}, {{1, 0, 0}, 0, -90}, {{-1, 0, 0}, 0, 90}, {{0, 0, 1}, 0, 180}, {{0, 1, 0}, 90, 0},
        {{0, -1, -1}, -45, 0},
    };
    for (const Case& c : cases) {
        Vec3 r = aimAlong(c.dir);
        EXPECT_NEAR(r.x, c.rx, 1e-9);
        EXPECT_NEAR(r.y, c.ry, 1e-9);
        EXPECT_EQ(r.z, 0);
        // The engine's rotation turns -z onto the direction.
        Vec3 d = Mat3::euler(r) * Vec3{0, 0, -1};
        Vec3 want = c.dir.normalized();
        EXPECT_NEAR(d.x, want.x, 1e-9);
        EXPECT_NEAR(d.y, want.y, 1e-9);
        EXPECT_NEAR(d.z, want.z, 1e-9);
    }
}

TEST(GeneratorUnits, NumbersAreRoundedAndFinite)
{
    // Rounds half away from zero at the given number of decimals, so 0.123456 at 4 decimals gives
    // 0.1235.
    EXPECT_EQ(json::rounded(0.123456, 4), 0.1235);
    EXPECT_EQ(json::rounded(0.98765, 3), 0.988);
    // -0.00001 rounds to zero and must come back as positive zero, not -0.
    EXPECT_FALSE(std::signbit(json::rounded(-0.00001, 4)));
    // NaN and infinity both come back as 0.
    EXPECT_EQ(json::rounded(std::nan(""), 4), 0.0);
    EXPECT_EQ(json::rounded(INFINITY, 4), 0.0);
}

TEST(GeneratorUnits, PackedCellsFitTheirPowerOfTwoPage)
{
    std::vector<int> advances(40, 30);
    int w = 0, h = 0;
    std::vector<BakedGlyph> cells;
    ASSERT_TRUE(packCells(advances, 20, 2, w, h, cells));
    // x & (x - 1) is zero only for a power of two (or zero), so 256 passes and 260 fails.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GE(cells[i].x0, 2);
        EXPECT_LE(cells[i].x0 + 30 + 2, w);
        EXPECT_LE(cells[i].y0 + 20 + 2, h);
        // Assumes cells in one row are placed left to right in index order. Cells in the same row
        // must start at least 30 + 2 px apart.
        for (size_t j = 0; j < i; ++j) // no two cells overlap, gutter kept
            EXPECT_TRUE(cells[j].y0 != cells[i].y0 || cells[i].x0 >= cells[j].x0 + 32);
    }
    // 40 cells of 30 x 20 with 2 px gutters: 7 a row on 256 (6 rows, 134 px
    // high) or 15 on 512 (68 px): both need 65536 pixels; the square wins.
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    // A single 3000 px cell fits on no page the packer will try, so it reports failure.
    std::vector<int> tooWide{3000};
    EXPECT_FALSE(packCells(tooWide, 20, 2, w, h, cells));
}

TEST(GeneratorUnits, BakedGlyphsSitInTheirCellsOnTheBaseline)
{
    Face face;
    ASSERT_EQ(face.open(std::string(WINGDRIFT_FONT_DIR) + "/DejaVuSans.ttf"), "");
    // Bakes at size 16 with a 2 px gutter. 0x10FFFF is past what the face provides, so only three
    // glyphs come back.
    BakedFont font = bake(face, 16, 2, {32, 'A', 'g', 0x10FFFF});
    ASSERT_GT(font.height, 0);
    ASSERT_EQ(font.glyphs.size(), 3u); // the face lacks the last code
    // Marks every page pixel covered by a cell, advance wide and font height tall. The final loop
    // then requires all other pixels to stay empty.
    std::vector<bool> inCell(static_cast<size_t>(font.page.width()) * font.page.height(), false);
    for (const BakedGlyph& g : font.glyphs) {
        int lowest = -1;
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < g.advance; ++x) {
                inCell[static_cast<size_t>(g.y0 + y) * font.page.width() + g.x0 + x] = true;
                // Records the lowest row in the cell with coverage above one half. It stays -1 for
                // a glyph that draws nothing.
                if (font.page.at(g.x0 + x, g.y0 + y)[0] > 0.5f)
                    lowest = y;
            }
        if (g.code == 'A') {
            EXPECT_EQ(lowest, font.baseline - 1); // standing on the baseline
        } else if (g.code == 'g') {
            EXPECT_GE(lowest, font.baseline); // the descender
        } else {
            EXPECT_EQ(lowest, -1); // the space
        }
    }
    for (int y = 0; y < font.page.height(); ++y)
        for (int x = 0; x < font.page.width(); ++x)
            if (!inCell[static_cast<size_t>(y) * font.page.width() + x]) {
                ASSERT_EQ(font.page.at(x, y)[0], 0.0f) << x << "," << y;
            }
}

} // namespace

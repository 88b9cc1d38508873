/*
 * Exercises VelFont from file to measurement: reading the JSON font description with its
 * attributes, glyph list and code map; refusing malformed members; sharing loaded fonts by path
 * through a registry; writing a font back out; and measuring runs, lines, bounds and faces. Most
 * measurements use the plain.vft fixture, whose numbers the tests rely on: line height 20,
 * baseline 15, scale 0.05 (one over the height), 'a' 10 wide and 'B' 12 wide. The fixture builds
 * throwaway font files in a temporary directory, each under a fresh name.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <fstream>
#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "graphics/VelDrawTextStyle.h"
#include "io/VelJSON.h"
#include "math/VelFace3F.h"
#include "support/GLTestContext.h"
#include "support/RectExpect.h"
#include "text/VelFont.h"
#include "text/VelFontInfo.h"
#include "text/VelSplitStringU16.h"

using texttest::fixture;
using texttest::units;

namespace {

class VelFontTest : public texttest::TextTest {
protected:
    // Writes text to a file of that name in the scratch directory and returns its full path.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = tmp.file(name);
        std::ofstream(path) << text;
        return path;
    }
    // A font file with the given members after a valid height.
    std::string fontWith(const std::string& members)
    {
        // The counter gives every generated file its own name, so no case is handed a font already
        // registered under the same path.
        return write("f" + std::to_string(++counter) + ".vft",
                     "{\"height\": 20" + (members.empty() ? "" : ", " + members) + "}");
    }
    // Returns the acquire result unchanged and adopts the pointer into out, so out is empty
    // whenever loading failed.
    int32_t acquireInto(const std::string& path, VelRef<VelFont>* out)
    {
        VelFont* font = nullptr;
        const int32_t result = VelFont::acquire(path.c_str(), &font);
        *out = VelRef<VelFont>::adopt(font);
        return result;
    }

    veltest::TempDir tmp;
    int counter = 0;
};

// Glyph 'A' spanning pixels 10 to 18 across, so its width is 8.
const char* kGlyph = "{\"char_code\": 65, \"tex_coords\": [10, 20, 18, 36]}";

}  // namespace

TEST_F(VelFontTest, ReadsAttributesInEveryForm)
{
    // A missing member gives 0 but an empty array gives 1, so absence and emptiness differ; a
    // string in place of the array is ignored rather than refused.
    const std::vector<std::pair<std::string, uint8_t>> cases = {
        {"", 0},
        {"\"attributes\": []", 1},
        {"\"attributes\": [\"bold\", \"plain\"]", 2},
        {"\"attributes\": [\"monospace\", \"proportional\"]", 1 | 32},
        {"\"attributes\": \"bold\"", 0},
    };
    for (const auto& [members, expected] : cases) {
        VelRef<VelFont> font;
        ASSERT_EQ(acquireInto(fontWith(members), &font), 0) << members;
        EXPECT_EQ(font->attributes(), expected) << members;
    }
}

TEST_F(VelFontTest, ReadsTheFixtureFont)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fixture("fonts/plain.vft"), &font), 0);
    ASSERT_TRUE(font->name() && font->familyName());
    EXPECT_EQ(*font->name(), "Plain");
    EXPECT_EQ(*font->familyName(), "Test Sans");
    EXPECT_EQ(font->lineHeight(), 20.0f);
    EXPECT_EQ(font->baseline(), 15.0f);
    EXPECT_FLOAT_EQ(font->scale(), 0.05f);
    EXPECT_EQ(font->attributes(), 1 | 32);
    EXPECT_EQ(font->fileName(), fixture("fonts/plain.vft"));
    // The map holds one slot per code from 0 up to the highest code in the file, so 0xEA slots
    // mean the highest code is 0xE9.
    EXPECT_EQ(font->codeMapSize(), 0xEAu);
    const VelFontChar* b = font->glyphFor('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->texWidth(), 12.0f);  // no page: pixels stay
    EXPECT_EQ(font->glyphFor('C'), nullptr);
    // hasGlyph tells three cases apart: 1 for a code with a glyph, 0 for a code inside the map
    // without one, and -1 for a code past the map's end, as 0x100 is past 0xEA.
    EXPECT_EQ(font->hasGlyph('C'), 0);
    EXPECT_EQ(font->hasGlyph('a'), 1);
    EXPECT_EQ(font->hasGlyph(0x100), -1);
}

TEST_F(VelFontTest, MapsCodesUpToTheHighest)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fontWith("\"characters\": [" + std::string(kGlyph) +
                                   ", {\"char_code\": 8230, \"tex_coords\": [0, 0, 4, 4]},"
                                   " {\"char_code\": 65, \"tex_coords\": [0, 0, 6, 4]}]"),
                          &font),
              0);
    // The highest code, 8230, is 0x2026, so the map gets 0x2027 slots. Entries are indexes into
    // the glyph array in file order, and unused slots such as 'B' hold kNoGlyph.
    EXPECT_EQ(font->codeMapSize(), 0x2027u);
    EXPECT_EQ(font->codeMapEntry('B'), VelFont::kNoGlyph);
    EXPECT_EQ(font->codeMapEntry(0x2026), 1);
    // The later duplicate wins; the earlier stays in the glyph array.
    EXPECT_EQ(font->codeMapEntry('A'), 2);
    EXPECT_EQ(font->glyphFor('A')->width(), 6);
    ASSERT_EQ(font->glyphCount(), 3u);
    EXPECT_EQ(font->glyphAt(0)->width(), 8);
}

TEST_F(VelFontTest, RefusesMalformedFiles)
{
    // Each bad member fails the whole load with the listed result and no font. The cases are a
    // glyph missing either key, a non-object entry, a code outside 0..65535, a coordinate list
    // that is not four numbers, a left edge past the right, a coordinate or baseline too large for
    // 16 bits, and a negative width.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"\"characters\": [{\"char_code\": 65}]", -5},
        {"\"characters\": [{\"tex_coords\": [0, 0, 1, 1]}]", -5},
        {"\"characters\": [3]", -6},
        {"\"characters\": [{\"char_code\": 70000, \"tex_coords\": [0, 0, 1, 1]}]", -5},
        {"\"characters\": [{\"char_code\": -1, \"tex_coords\": [0, 0, 1, 1]}]", -5},
        {"\"characters\": [{\"char_code\": 65, \"tex_coords\": [0, 0, 1]}]", -5},
        {"\"characters\": [{\"char_code\": 65, \"tex_coords\": [0, 0, \"1\", 1]}]", -5},
        {"\"characters\": [{\"char_code\": 65, \"tex_coords\": [9, 0, 1, 1]}]", -5},
        {"\"characters\": [{\"char_code\": 65, \"tex_coords\": [0, 0, 70000, 1]}]", -5},
        {"\"baseline\": 65536", -5},
        {"\"width\": -2", -5},
    };
    for (const auto& [members, expected] : cases) {
        VelRef<VelFont> font;
        EXPECT_EQ(acquireInto(fontWith(members), &font), expected) << members;
        EXPECT_FALSE(font) << members;
    }
    VelRef<VelFont> font;
    // The height must be present, nonzero and below 65536. Text that is not JSON, including an
    // empty file, gets -3, while a missing path or a directory gets -2.
    EXPECT_EQ(acquireInto(write("noheight.vft", "{\"baseline\": 3}"), &font), -5);
    EXPECT_EQ(acquireInto(write("zero.vft", "{\"height\": 0}"), &font), -5);
    EXPECT_EQ(acquireInto(write("huge.vft", "{\"height\": 65536}"), &font), -5);
    EXPECT_EQ(acquireInto(write("text.vft", "not json"), &font), -3);
    EXPECT_EQ(acquireInto(write("empty.vft", ""), &font), -3);
    EXPECT_EQ(acquireInto(tmp.file("missing.vft"), &font), -2);
    EXPECT_EQ(acquireInto(tmp.path(), &font), -2);
    EXPECT_FALSE(font);
}

TEST_F(VelFontTest, TakesTheHighestSixteenBitCode)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fontWith("\"characters\": [{\"char_code\": 65535, \"tex_coords\": [0, 0, 3, 1]}]"),
                          &font),
              0);
    // Code 65535 is the top of the range, so the map has 65536 slots. With no style, the advance
    // is just the glyph's width, 3.
    EXPECT_EQ(font->codeMapSize(), 65536u);
    ASSERT_NE(font->glyphFor(0xFFFF), nullptr);
    EXPECT_EQ(font->charAdvance(0xFFFF, nullptr, false), 3.0f);
}

TEST_F(VelFontTest, SharesFontsByPath)
{
    const std::string path = fixture("fonts/plain.vft");
    VelFont* first = nullptr;
    VelFont* second = nullptr;
    ASSERT_EQ(VelFont::acquire(path.c_str(), &first), 0);
    // A second acquire of the same path returns 1 instead of 0 and hands back the registered font
    // with one more retain.
    EXPECT_EQ(VelFont::acquire(path.c_str(), &second), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_EQ(VelFont::acquire(path.c_str(), &second), -1);  // out already set
    EXPECT_EQ(VelFont::acquire(nullptr, &second), -1);

    // Paths that differ only in letter case are kept as separate registry entries, giving three
    // fonts: the fixture, PLAIN and plain.
    const std::string upper = write("PLAIN.vft", "{\"height\": 8}");
    const std::string lower = write("plain.vft", "{\"height\": 8}");
    VelFont* a = nullptr;
    VelFont* b = nullptr;
    ASSERT_EQ(VelFont::acquire(upper.c_str(), &a), 0);
    ASSERT_EQ(VelFont::acquire(lower.c_str(), &b), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(fontRegistry.size(), 3u);
    // An entry leaves the registry only when its last reference goes. After releasing a, b and
    // second, the fixture font still held by first remains.
    velRelease(a);
    velRelease(b);
    velRelease(second);
    EXPECT_EQ(fontRegistry.size(), 1u);
    velRelease(first);
    EXPECT_TRUE(fontRegistry.empty());

    VelFontInfo info;
    VelFont* viaInfo = nullptr;
    // acquireForInfo refuses a null info with -1 and succeeds with an info read from the fixture
    // file.
    EXPECT_EQ(VelFont::acquireForInfo(nullptr, &viaInfo), -1);
    ASSERT_EQ(info.readFile(path.c_str()), 0);
    EXPECT_EQ(VelFont::acquireForInfo(&info, &viaInfo), 0);
    velRelease(viaInfo);
}

TEST_F(VelFontTest, WritesWhatItReads)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fixture("fonts/plain.vft"), &font), 0);
    const std::string copyPath = tmp.file("copy.vft");
    ASSERT_EQ(font->writeToFile(copyPath.c_str(), true), 0);
    EXPECT_EQ(font->writeToFile(nullptr, true), -1);
    EXPECT_EQ(font->writeToFile(tmp.file("no/such/dir.vft").c_str(), true), -2);
    // The copy is read back and compared member by member and glyph by glyph in array order, so
    // the writer must keep glyph order and every rectangle edge.
    VelRef<VelFont> copy;
    ASSERT_EQ(acquireInto(copyPath, &copy), 0);
    EXPECT_EQ(*copy->name(), *font->name());
    EXPECT_EQ(*copy->familyName(), *font->familyName());
    EXPECT_EQ(copy->attributes(), font->attributes());
    EXPECT_EQ(copy->lineHeight(), font->lineHeight());
    EXPECT_EQ(copy->baseline(), font->baseline());
    ASSERT_EQ(copy->glyphCount(), font->glyphCount());
    EXPECT_EQ(copy->codeMapSize(), font->codeMapSize());
    for (uint32_t i = 0; i < font->glyphCount(); ++i) {
        const VelFontChar* a = font->glyphAt(i);
        const VelFontChar* b = copy->glyphAt(i);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->charCode, b->charCode);
        EXPECT_EQ(a->left, b->left);
        EXPECT_EQ(a->top, b->top);
        EXPECT_EQ(a->right, b->right);
        EXPECT_EQ(a->bottom, b->bottom);
    }

    // A monospace font writes its width; the others do not.
    VelRef<VelFont> mono;
    ASSERT_EQ(acquireInto(fontWith("\"width\": 7, \"attributes\": [\"monospace\"]"), &mono), 0);
    const std::string monoPath = tmp.file("mono.vft");
    ASSERT_EQ(mono->writeToFile(monoPath.c_str(), false), 0);
    VelRef<VelFont> monoCopy;
    ASSERT_EQ(acquireInto(monoPath, &monoCopy), 0);
    EXPECT_EQ(monoCopy->monospaceWidth(), 7);
}

TEST_F(VelFontTest, MeasuresRunsWithKerningAndMonospace)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fixture("fonts/plain.vft"), &font), 0);
    VelDrawTextStyle style;
    style.setKerning(0.1f);
    // 'a' 10, 'C' has no glyph, 'B' 12; kerning 2 for each of the two gaps.
    const std::vector<uint16_t> run = units("aCB");
    EXPECT_FLOAT_EQ(font->unitsWidth(run.data(), 3, &style, false), 26.0f);
    // Without a style there is no kerning, so the run is 10 + 0 + 12 = 22. With the last argument
    // true the width is scaled by 0.05, giving 1.1. Doubling scaleX doubles the kerned sum, 26 to
    // 52.
    EXPECT_FLOAT_EQ(font->unitsWidth(run.data(), 3, nullptr, false), 22.0f);
    EXPECT_FLOAT_EQ(font->unitsWidth(run.data(), 3, nullptr, true), 1.1f);
    style.setScaleX(2.0f);
    EXPECT_FLOAT_EQ(font->unitsWidth(run.data(), 3, &style, false), 52.0f);
    // A single advance is scaled the same way, 12 × 2 = 24, and a code past the map's end has no
    // advance at all.
    EXPECT_FLOAT_EQ(font->charAdvance('B', &style, false), 24.0f);
    EXPECT_FLOAT_EQ(font->charAdvance(0x400, &style, false), 0.0f);

    VelRef<VelFont> mono;
    ASSERT_EQ(acquireInto(fontWith("\"width\": 8, \"attributes\": [\"monospace\"], \"characters\": [" +
                                   std::string(kGlyph) + "]"),
                          &mono),
              0);
    // Inside the map every unit counts the width, glyph or not; beyond it none.
    const std::vector<uint16_t> monoRun = {'A', '!', 'Z'};
    // The map ends after 'A' (66 slots), so 'A' and '!' count 8 each for 16, and 'Z' counts
    // nothing.
    EXPECT_FLOAT_EQ(mono->unitsWidth(monoRun.data(), 3, nullptr, false), 16.0f);
    EXPECT_FLOAT_EQ(mono->charAdvance('!', nullptr, false), 8.0f);
    EXPECT_FLOAT_EQ(mono->charAdvance('Z', nullptr, false), 0.0f);
}

TEST_F(VelFontTest, MeasuresLinesHeightsAndBounds)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fixture("fonts/plain.vft"), &font), 0);
    VelDrawTextStyle style;
    style.setInterline(0.5f);
    VelSplitStringU16 three("aa\nbbbbb\nc", 0);
    VelStringU16 plain("aa\nbbbbb\nc", 0);
    // Three lines of 20 plus two gaps of 0.5 × 20 = 10 give 80. The last argument 2 takes only two
    // lines: 20 + 10 + 20 = 50. A string that is not a split string counts as one line, 20,
    // whatever breaks it holds.
    EXPECT_FLOAT_EQ(font->textHeight(&three, &style, false, 0), 80.0f);
    EXPECT_FLOAT_EQ(font->textHeight(&three, &style, false, 2), 50.0f);
    EXPECT_FLOAT_EQ(font->textHeight(&plain, &style, false, 0), 20.0f);
    // Scaled by 0.05, the three-line height is 4. The width is that of the longest line, 'bbbbb'
    // at 50; with 1 as the last argument only 'aa' counts, giving 20.
    EXPECT_FLOAT_EQ(font->textHeightAll(&three, &style, true), 4.0f);
    EXPECT_FLOAT_EQ(font->textWidth(&three, nullptr, false), 50.0f);
    EXPECT_FLOAT_EQ(font->textWidthLines(&three, nullptr, false, 1), 20.0f);
    // The scales divide target by measure: 40 / 80 = 0.5 in height and 100 / 50 = 2 in width.
    // Empty text has width 0 and yields a scale of 0.
    EXPECT_FLOAT_EQ(font->heightScaleFor(&three, &style, false, 40.0f), 0.5f);
    EXPECT_FLOAT_EQ(font->widthScaleFor(&three, nullptr, false, 100.0f), 2.0f);
    EXPECT_EQ(font->textHeight(nullptr, &style, false, 0), 0.0f);
    VelStringU16 empty;
    EXPECT_EQ(font->widthScaleFor(&empty, nullptr, false, 100.0f), 0.0f);

    VelStringU16 wide("aaaaaaaaaa", 0);  // 100 x 20
    VelRectF bounds;
    // Flags 4 | 32 place the 100 × 20 box at -50, -10, centred on the anchor in both directions.
    ASSERT_EQ(font->textBounds(&wide, 4 | 32, nullptr, &bounds, false), 0);
    veltest::expectRect(bounds, -50, -10, 100, 20);
    font->textBounds(&wide, 6, nullptr, &bounds, false);  // centre before right
    EXPECT_EQ(bounds.x(), -50.0f);
    // With the last argument true the box is scaled by 0.05 to 5 × 1, and flags 2 | 16 put its far
    // corner on the anchor, at -5, -1.
    font->textBounds(&wide, 2 | 16, nullptr, &bounds, true);
    veltest::expectRect(bounds, -5, -1, 5, 1);
    // The first line's baseline sits on the anchor, whatever the line count.
    font->textBounds(&wide, 64, nullptr, &bounds, false);
    EXPECT_EQ(bounds.y(), -15.0f);
    font->textBounds(&three, 64, &style, &bounds, false);
    EXPECT_EQ(bounds.y(), -15.0f);
    font->textBounds(&three, 128, &style, &bounds, false);
    EXPECT_EQ(bounds.y(), -7.5f);

    const VelRectF target(0, 0, 50, 50);
    // The 100-wide text must shrink to 0.5 to fit 50. With no target or no text, the scale stays
    // at 1.
    EXPECT_FLOAT_EQ(font->fitScale(&wide, nullptr, &target, false), 0.5f);
    EXPECT_FLOAT_EQ(font->fitScale(&wide, nullptr, nullptr, false), 1.0f);
    EXPECT_FLOAT_EQ(font->fitScale(&empty, nullptr, &target, false), 1.0f);

    bounds = VelRectF(1, 2, 3, 4);
    // textBoundsChecked returns 1 for empty text, after zeroing the bounds, and for a null output;
    // it returns 0 when it measured.
    EXPECT_EQ(font->textBoundsChecked(&empty, 0, nullptr, &bounds, false), 1);
    veltest::expectRect(bounds, 0, 0, 0, 0);
    EXPECT_EQ(font->textBoundsChecked(&wide, 0, nullptr, nullptr, false), 1);
    EXPECT_EQ(font->textBoundsChecked(&wide, 0, nullptr, &bounds, false), 0);
    // The scaled line height is 20 × 0.05 = 1; after scaleY 2 the baseline is 15 × 2 = 30.
    EXPECT_FLOAT_EQ(font->lineHeightScaled(&style, true), 1.0f);
    style.setScaleY(2.0f);
    EXPECT_FLOAT_EQ(font->baselineScaled(&style, false), 30.0f);
}

TEST_F(VelFontTest, TurnsBoundsIntoTwoFaces)
{
    VelRef<VelFont> font;
    ASSERT_EQ(acquireInto(fixture("fonts/plain.vft"), &font), 0);
    VelStringU16 wide("aaaaaaaaaa", 0);  // 100 x 20
    VelFace3F first, second;
    VelFace3F* faces[2] = {&first, &second};
    // The 100 × 20 box centred on the anchor is cut along a diagonal into two triangles that share
    // the corner (50, 10), with z left at 0.
    ASSERT_EQ(font->textFaces(&wide, 4 | 32, nullptr, faces, false), 0);
    auto expectPoint = [](const VelPoint3F* p, float x, float y) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x(), x);
        EXPECT_EQ(p->y(), y);
        EXPECT_EQ(p->z(), 0.0f);
    };
    expectPoint(first.point(0), -50, -10);
    expectPoint(first.point(1), -50, 10);
    expectPoint(first.point(2), 50, 10);
    expectPoint(second.point(1), 50, 10);
    expectPoint(second.point(2), 50, -10);
    VelStringU16 empty;
    // Empty text still fills the faces, collapsing every point to the origin. A null face or a
    // null array gives -1.
    ASSERT_EQ(font->textFaces(&empty, 0, nullptr, faces, false), 0);
    expectPoint(first.point(2), 0, 0);
    VelFace3F* missing[2] = {&first, nullptr};
    EXPECT_EQ(font->textFaces(&wide, 0, nullptr, missing, false), -1);
    EXPECT_EQ(font->textFaces(&wide, 0, nullptr, nullptr, false), -1);
}

/*
 * Tests VelSplitStringU16, a string that keeps line ranges. It covers splitting at line breaks or
 * a separator, counting and copying lines, mapping an index to line and column, and wrapping words
 * to a width measured with the plain.vft font. The lines helper turns each range into text so
 * expected lines compare as string vectors. Line counts are read after changes, which re-splits a
 * string marked as needing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "text/VelFont.h"
#include "text/VelSplitStringU16.h"

using texttest::lineText;

namespace {

// Collects every line's text in order through lineText, so results compare against plain string
// lists.
std::vector<std::string> lines(VelSplitStringU16& s)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < s.lineCount(); ++i)
        out.push_back(lineText(s, i));
    return out;
}

using Lines = std::vector<std::string>;

class VelSplitStringU16Test : public texttest::FontTest {
protected:
    void SetUp() override { loadFont("fonts/plain.vft"); }  // advance 10, space 5
};

}  // namespace

TEST(VelSplitStringU16, SplitsAtBreaksAndSeparators)
{
    struct Case {
        std::string text;
        uint16_t separator;
        uint32_t flags;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"a\n\nb", 0, 0, {"a", "", "b"}},
        {"a\n\nb", 0, 1, {"a", "b"}},
        {"a\r\nb", 0, 0, {"a", "", "b"}},
        {"a\r\nb", 0, 1, {"a", "b"}},
        {"x,y", ',', 0, {"x", "y"}},
        {"ab\n", 0, 0, {"ab", ""}},
        {"", 0, 0, {""}},
    };
    // Flag 1 drops empty lines. \r and \n each end a line, so "\r\n" leaves an empty line between
    // them. A trailing break adds an empty last line, and empty text still has one empty line.
    for (const Case& c : cases) {
        VelSplitStringU16 s(c.text.c_str(), 0);
        s.split(c.separator, c.flags);
        EXPECT_EQ(lines(s), c.expected) << c.text << " flags " << c.flags;
    }
    VelSplitStringU16 onlyBreak("\n", 0);
    // When dropping empties leaves nothing, one range covering the whole text remains, of length
    // 1. Splitting a string with no units returns 1.
    EXPECT_EQ(onlyBreak.split(0, 1), 0);
    ASSERT_EQ(onlyBreak.rangeCount(), 1u);
    EXPECT_EQ(onlyBreak.lineLength(0), 1u);  // the whole text
    VelSplitStringU16 empty;
    EXPECT_EQ(empty.split(0, 0), 1);
}

TEST(VelSplitStringU16, CountsUnitsInLinesAndResplitsAfterAChange)
{
    VelSplitStringU16 s("ab\ncd", 0);
    EXPECT_EQ(s.length(), 4u);
    // length() counts 4 for "ab\ncd", while unitCount counts the break too, giving 5.
    EXPECT_EQ(s.unitCount(), 5u);
    EXPECT_EQ(s.lineCount(), 2u);
    s.append("\nef", 0);
    // append marks the split stale, and lineCount re-splits to three lines.
    EXPECT_EQ(s.needsSplit(), 1);
    EXPECT_EQ(s.lineCount(), 3u);
    VelStringU16 dest;
    EXPECT_EQ(s.copyLine(2, &dest), 0);
    EXPECT_EQ(texttest::unitsOf(dest), texttest::units("ef"));
    EXPECT_EQ(s.copyLine(3, &dest), -1);
    EXPECT_EQ(s.lineUnits(3, nullptr), nullptr);
}

TEST(VelSplitStringU16, MapsPositionsOverLines)
{
    VelSplitStringU16 s("abc\nde", 0);
    // A nonzero second argument yields the last index, 5, whatever the first; an empty string
    // clamps to 0.
    EXPECT_EQ(s.clampIndex(10, 1), 5u);
    EXPECT_EQ(s.clampIndex(1, 1), 5u);
    EXPECT_EQ(s.clampIndex(0, 9), 5u);
    struct Case {
        uint32_t index, result, line, column;
    };
    // The text length is its unit count, breaks included.
    const std::vector<Case> cases = {
        {3, 3, 0, 3}, {4, 4, 1, 0}, {5, 5, 1, 1}, {6, 6, 1, 2}, {60, 6, 1, 2}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t line = 99, column = 99;
        EXPECT_EQ(s.lineColumnOf(c.index, &column, &line), c.result) << c.index;
        EXPECT_EQ(line, c.line) << c.index;
        EXPECT_EQ(column, c.column) << c.index;
    }
    VelSplitStringU16 gap("ab\n\ncd", 0);
    gap.split(0, 1);  // lines "ab" and "cd": index 3 lies in the gap
    uint32_t line = 99, column = 99;
    // An index in a dropped line moves forward to the start of the next kept line, 4.
    EXPECT_EQ(gap.lineColumnOf(3, &column, &line), 4u);
    EXPECT_EQ(line, 1u);
    EXPECT_EQ(column, 0u);
    VelSplitStringU16 empty;
    EXPECT_EQ(empty.clampIndex(3, 2), 0u);
}

TEST_F(VelSplitStringU16Test, WrapsWords)
{
    struct Case {
        std::string text;
        float width;
        uint32_t flags;
        Lines expected;
    };
    // Letters are 10 wide and a space 5. "aaa " is 35, and adding "bbb" would make 65 > 50, so the
    // wrap falls after the space. With no space in "abcdef", the word breaks every two letters,
    // since 20 ≤ 25. At width 1 not even one letter fits, so an empty first line precedes one
    // letter per line.
    const std::vector<Case> cases = {
        {"aaa bbb", 50, 0, {"aaa ", "bbb"}},
        {"abcdef", 25, 0, {"ab", "cd", "ef"}},
        {"ab", 1, 0, {"", "a", "b"}},
        // Spaces beyond the width leave the wrapped line, stay in the last one.
        {"aa   bb", 25, 0, {"aa ", "bb"}},
        {"aa   ", 25, 0, {"aa   "}},
        {"ab\n\ncd", 100, 0, {"ab", "", "cd"}},
        {"ab\n\ncd", 100, 1, {"ab", "cd"}},
        {"ab cd", 100, 0, {"ab cd"}},
        {"", 10, 0, {""}},
    };
    for (const Case& c : cases) {
        VelSplitStringU16 s(c.text.c_str(), 0);
        s.wordWrap(font, nullptr, c.flags, c.width);
        EXPECT_EQ(lines(s), c.expected) << '"' << c.text << "\" at " << c.width;
    }
    VelSplitStringU16 s("ab", 0);
    // Wrapping needs a font to measure with; a null font gives -1.
    EXPECT_EQ(s.wordWrap(nullptr, nullptr, 0, 10), -1);
}

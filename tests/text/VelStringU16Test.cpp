/*
 * Tests VelStringU16: building from units, text or another string; editing with clamped positions;
 * searching and cutting; escaping and unescaping entities; filtering units through a
 * VelCharFilter; and mapping bytes through code pages. One test drives each mutating call through
 * a split string to show that every change marks its line ranges for re-splitting. NoDigits is a
 * filter that refuses the units '0' to '9'.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "core/VelRef.h"
#include "text/VelCharFilter.h"
#include "text/VelCodePage.h"
#include "text/VelSplitStringU16.h"
#include "text/VelStringU16.h"
#include "text/VelTextEscape.h"

using texttest::Units;
using texttest::units;
using texttest::unitsOf;

namespace {

class NoDigits : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override { return unit < '0' || unit > '9'; }
};

}  // namespace

TEST(VelStringU16, ConstructsFromEachSource)
{
    const Units abc = units("abc");
    VelStringU16 fromUnits(abc.data(), 3);
    // The flag unescapes the text while building, so "a&lt;" becomes 'a', '<'.
    VelStringU16 fromText("a&lt;", VelEscapeLtGt);
    VelStringU16 copy(&fromUnits);
    // Null text gives an empty string whose units pointer is null.
    VelStringU16 empty(static_cast<const char*>(nullptr), 0);
    EXPECT_EQ(unitsOf(fromUnits), abc);
    EXPECT_EQ(unitsOf(fromText), units("a<"));
    EXPECT_EQ(unitsOf(copy), abc);
    EXPECT_EQ(empty.unitCount(), 0u);
    EXPECT_EQ(empty.units(), nullptr);
    EXPECT_EQ(empty.characterKind(), 1);
}

TEST(VelStringU16, GrowsAndShrinks)
{
    VelStringU16 s("abcde", 0);
    // erase clamps the count to the units left, so start 2 with count 100 removes "cde".
    s.erase(2, 100);
    EXPECT_EQ(unitsOf(s), units("ab"));
    s.erase(5, 1);  // past the end: nothing
    s.erase(0, 0);
    EXPECT_EQ(unitsOf(s), units("ab"));

    VelStringU16 t("abcde", 0);
    // An insert position past the end appends.
    t.insert(9, "XY", 0);
    EXPECT_EQ(unitsOf(t), units("abcdeXY"));
    t.insert(1, "-", 0);
    EXPECT_EQ(unitsOf(t), units("a-bcdeXY"));
    t.erase(0, 8);
    EXPECT_EQ(t.unitCount(), 0u);
    t.insert(3, "z", 0);  // an empty string takes the insert whole
    EXPECT_EQ(unitsOf(t), units("z"));
    t.append("&amp;", VelEscapeAmp);
    // Appending the string to itself and assigning from its own units both work even though source
    // and destination overlap: "z&" becomes "z&z&", then units 1 and 2 give "&z".
    t.append(&t);  // its own units
    EXPECT_EQ(unitsOf(t), units("z&z&"));
    t.assign(t.units() + 1, 2);  // a part of itself
    EXPECT_EQ(unitsOf(t), units("&z"));
}

TEST(VelStringU16, ClampsAndLocatesOnOneLine)
{
    VelStringU16 abc("abc", 0);
    // With 0 as the second argument, the index is clamped to the last unit, 2; a nonzero second
    // argument yields the last index directly. An empty string gives 0 both ways.
    EXPECT_EQ(abc.clampIndex(7, 0), 2u);
    EXPECT_EQ(abc.clampIndex(1, 0), 1u);
    EXPECT_EQ(abc.clampIndex(0, 1), 2u);
    VelStringU16 empty;
    EXPECT_EQ(empty.clampIndex(7, 0), 0u);
    EXPECT_EQ(empty.clampIndex(0, 1), 0u);
    uint32_t column = 9, line = 9;
    EXPECT_EQ(abc.lineColumnOf(10, &column, &line), 3u);
    EXPECT_EQ(column, 3u);
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(abc.lineCount(), 1u);
    EXPECT_EQ(abc.lineUnits(1, nullptr), nullptr);
    EXPECT_EQ(abc.lineLength(1), 0u);
}

TEST(VelStringU16, FindsCountsAndCuts)
{
    VelStringU16 s("banana", 0);
    uint32_t index = 0;
    // find searches from the start index onward. 'n' from 3 is found at 4; 'b' lies only before 1,
    // so the result is 0; an empty string gives -1.
    EXPECT_EQ(s.find('n', 3, &index), 1);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(s.find('b', 1, &index), 0);
    EXPECT_EQ(s.find('a', 6, &index), 0);
    EXPECT_EQ(VelStringU16().find('a', 0, &index), -1);
    EXPECT_EQ(s.count('a'), 3u);
    // unitAt past the end gives 0.
    EXPECT_EQ(s.unitAt(6), 0);

    VelStringU16 dest("old", 0);
    // substring clamps the length, so 4 and 10 give "na". A start at the end gives an empty
    // result, and a null destination or an empty source gives -1.
    EXPECT_EQ(s.substring(4, 10, &dest), 0);
    EXPECT_EQ(unitsOf(dest), units("na"));
    EXPECT_EQ(s.substring(6, 1, &dest), 0);
    EXPECT_EQ(dest.unitCount(), 0u);
    EXPECT_EQ(s.substring(0, 1, nullptr), -1);
    EXPECT_EQ(VelStringU16().substring(0, 1, &dest), -1);
}

TEST(VelStringU16, EscapesInPlace)
{
    VelStringU16 s("<\xE9>", 0);
    // With no flags nothing is escaped and escape returns 1; with flags it rewrites the units in
    // place and returns 0.
    EXPECT_EQ(s.escape(0), 1);
    EXPECT_EQ(s.escape(VelEscapeLtGt | VelEscapeNumeric), 0);
    EXPECT_EQ(s.toStdString(0), "&lt;&#233;&gt;");
    EXPECT_EQ(s.unescape(VelEscapeLtGt | VelEscapeNumeric), 0);
    EXPECT_EQ(unitsOf(s), (Units{'<', 0xE9, '>'}));
    VelStringU16 wide(Units{0xE9}.data(), 1);
    EXPECT_EQ(wide.escape(VelEscapeLtGt), 0);  // nothing left: empty
    EXPECT_EQ(wide.unitCount(), 0u);
    std::string out = "x";
    EXPECT_EQ(s.appendToStdString(&out, VelEscapeUnicode), 0);
    EXPECT_EQ(out, "x<\\u00e9>");
}

TEST(VelStringU16, FiltersUnits)
{
    NoDigits noDigits;
    VelStringU16 s("a1b22c", 0);
    // A filtered copy keeps the source's kind: a plain string gives a plain copy, and a split
    // string gives a split copy with its lines.
    VelRef<VelStringU16> copy = VelRef<VelStringU16>::adopt(s.filteredCopy(&noDigits));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->isSplit(), 0);
    EXPECT_EQ(unitsOf(*copy), units("abc"));
    // filter returns true when it removed units, so a second pass and a null filter return false.
    EXPECT_TRUE(s.filter(&noDigits));
    EXPECT_EQ(unitsOf(s), units("abc"));
    EXPECT_FALSE(s.filter(&noDigits));
    EXPECT_FALSE(s.filter(nullptr));
    EXPECT_EQ(s.filteredCopy(nullptr), nullptr);

    VelSplitStringU16 split("x9\ny", 0);
    VelRef<VelStringU16> splitCopy = VelRef<VelStringU16>::adopt(split.filteredCopy(&noDigits));
    ASSERT_TRUE(splitCopy);
    EXPECT_EQ(splitCopy->isSplit(), 1);
    EXPECT_EQ(splitCopy->lineCount(), 2u);
    // The base filter removes nothing from this string, so filter reports false.
    VelCharFilter all;
    EXPECT_FALSE(split.filter(&all));
}

// Every change reaches the split string's slots, so its ranges are dropped.
TEST(VelStringU16, SplitStringHearsOfEveryChange)
{
    const Units ab = units("ab");
    VelStringU16 other("q", 0);
    const std::vector<std::pair<const char*, std::function<void(VelStringU16*)>>> changes = {
        {"assign string", [&](VelStringU16* s) { s->assign(&other); }},
        {"assign text", [](VelStringU16* s) { s->assign("z", 0); }},
        {"assign units", [&](VelStringU16* s) { s->assign(ab.data(), 2); }},
        {"append string", [&](VelStringU16* s) { s->append(&other); }},
        {"append text", [](VelStringU16* s) { s->append("z", 0); }},
        {"append units", [&](VelStringU16* s) { s->append(ab.data(), 2); }},
        {"insert string", [&](VelStringU16* s) { s->insert(1, &other); }},
        {"insert text", [](VelStringU16* s) { s->insert(1, "z", 0); }},
        {"insert units", [&](VelStringU16* s) { s->insert(1, ab.data(), 2); }},
        {"erase", [](VelStringU16* s) { s->erase(0, 1); }},
        {"escape", [](VelStringU16* s) { s->escape(VelEscapeAmp); }},
        {"unescape", [](VelStringU16* s) { s->unescape(VelEscapeAmp); }},
        {"clear", [](VelStringU16* s) { s->clear(); }},
        {"reset", [](VelStringU16* s) { s->reset(); }},
    };
    for (const auto& [name, change] : changes) {
        // lineCount splits first, so needsSplit is 0 before the change. The text holds "&amp;" so
        // that escape and unescape have something to change.
        VelSplitStringU16 split("a\nb&amp;", 0);
        ASSERT_EQ(split.lineCount(), 2u);
        ASSERT_EQ(split.needsSplit(), 0) << name;
        change(&split);
        EXPECT_EQ(split.needsSplit(), 1) << name;
    }
}

TEST(VelStringU16, MapsBytesThroughCodePages)
{
    // The InCodePage functions take the page explicitly, while byteToUnit and unitToByte use the
    // page set by setCodePage.
    EXPECT_EQ(byteToUnitInCodePage(0xA1, VelCodePageLatin2), 0x0104);
    EXPECT_EQ(byteToUnitInCodePage(0xFF, VelCodePageLatin2), 0x02D9);
    EXPECT_EQ(byteToUnitInCodePage(0x85, VelCodePageLatin2), 0);
    EXPECT_EQ(byteToUnitInCodePage(0x41, VelCodePageLatin2), 0x41);
    EXPECT_EQ(byteToUnitInCodePage(0xE9, VelCodePageLatin1), 0xE9);
    EXPECT_EQ(byteToUnitInCodePage(0xE9, 7), 0);
    EXPECT_EQ(unitToByteInCodePage(0xE9, VelCodePageLatin2), 0);
    EXPECT_EQ(unitToByteInCodePage(0x104, VelCodePageNone), 0);
    EXPECT_EQ(unitToByteInCodePage(0xE9, VelCodePageNone), 0xE9);

    // setCodePage returns 1 when the page changes and 0 when it is already set. The page is
    // global, so the test sets it back to None for later tests.
    EXPECT_EQ(setCodePage(VelCodePageLatin2), 1);
    EXPECT_EQ(setCodePage(VelCodePageLatin2), 0);
    EXPECT_EQ(byteToUnit(0xA1), 0x0104);
    EXPECT_EQ(unitToByte(0x41), 0);
    setCodePage(VelCodePageNone);
    EXPECT_EQ(codePage(), VelCodePageNone);
    // With no code page, bytes map to units of the same value.
    EXPECT_EQ(byteToUnit(0xA1), 0xA1);
}

/*
 * Tests the text helpers in io/VelNumberText.h: in-place trimming of C strings and splitting text
 * into a prefix, a number and a suffix. The last test repeats a split under a comma decimal locale
 * and expects the same number.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "support/CommaLocale.h"
#include "io/VelNumberText.h"

namespace {

TEST(VelNumberText, TrimsCLocaleWhiteSpaceOnly)
{
    struct Case {
        const char* in;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {" \t a b \n\v\f\r", "a b \n\v\f\r", " \t a b", "a b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        // Bytes above 127 are text, never white space.
        {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},
    };
    // Each trim gets its own writable copy. Only space, tab, newline, vertical tab, form feed and
    // carriage return count as white space, as in the C locale.
    for (const Case& c : cases) {
        std::string a = c.in, b = c.in, d = c.in;
        EXPECT_STREQ(trimLeft(a.data()), c.left);
        EXPECT_STREQ(trimRight(b.data()), c.right);
        EXPECT_STREQ(trim(d.data()), c.both);
    }
    EXPECT_EQ(trim(nullptr), nullptr);
}

TEST(VelNumberText, SplitsPrefixNumberAndSuffix)
{
    struct Case {
        const char* text;
        const char* prefix;
        float number;
        const char* suffix;
    } cases[] = {
        {"12.5pt", "", 12.5f, "pt"},
        {"width 10 px", "width", 10.0f, "px"},
        {">=-3 pt", ">=", -3.0f, "pt"},
        {"a-b", "a", 0.0f, "b"},
        {"~.5", "~", 0.5f, ""},
        {"1.2.3x", "", 1.2f, "x"},
        {"abc", "abc", 0.0f, ""},
        {"", "", 0.0f, ""},
        {"1e5", "", 1.0f, "e5"},
        {"9999999999999999999999999999999999999999999999", "", FLT_MAX, ""},
    };
    // From the table: prefix and suffix come back without surrounding spaces, and a minus counts
    // in ">=-3". In "a-b" the minus joins neither side and the number is 0. "1.2.3x" gives 1.2
    // with suffix "x", an exponent is not read, no number gives 0, and too-large values clamp to
    // FLT_MAX.
    for (const Case& c : cases) {
        std::string prefix = "old", suffix = "old";
        float number = -1;
        EXPECT_EQ(splitNumberString(c.text, &prefix, &number, &suffix), 0);
        EXPECT_EQ(prefix, c.prefix) << c.text;
        EXPECT_FLOAT_EQ(number, c.number) << c.text;
        EXPECT_EQ(suffix, c.suffix) << c.text;
    }
    std::string prefix = "x", suffix = "y";
    float number = 5;
    // Null text returns 1 and resets all three outputs; null output pointers are allowed.
    EXPECT_EQ(splitNumberString(nullptr, &prefix, &number, &suffix), 1);
    EXPECT_EQ(prefix, "");
    EXPECT_EQ(suffix, "");
    EXPECT_EQ(number, 0.0f);
    EXPECT_EQ(splitNumberString("3pt", nullptr, nullptr, nullptr), 0);
}

TEST(VelNumberText, NumbersDoNotFollowTheProcessLocale)
{
    veltest::CommaLocale comma;
    // If the comma locale cannot be made active the test is skipped; otherwise "2.5" must still
    // read as 2.5 under it.
    if (!comma.active())
        GTEST_SKIP() << "localedef unavailable";
    float number = 0;
    splitNumberString("2.5pt", nullptr, &number, nullptr);
    EXPECT_EQ(number, 2.5f);
}

}  // namespace

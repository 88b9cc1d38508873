/*
 * Tests the text helpers: copying and in-place case conversion that changes only ASCII letters,
 * prefix and suffix checks, bit strings, mapping decimal digits through a ten-character table, and
 * sizes or frequencies written with unit prefixes. Null arguments must be accepted: the case
 * functions then do nothing and the prefix checks answer false. mapDigits reports a distinct
 * result code for bad arguments, a bad table, empty input and a non-digit, and writes its output
 * only on success or empty input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/VelTextUtils.h"

namespace {

TEST(VelTextUtils, CaseConversionTouchesOnlyAsciiLetters)
{
    // Digits, punctuation and the two bytes above 0x7F must pass through both conversions
    // unchanged.
    const std::string mixed = "Abc-XYZ_09\xC4\xE4";
    EXPECT_EQ(toLowerCopy(mixed), "abc-xyz_09\xC4\xE4");
    EXPECT_EQ(toUpperCopy(mixed), "ABC-XYZ_09\xC4\xE4");
    char buf[] = "MiXeD";
    toLowerInPlace(buf);
    EXPECT_STREQ(buf, "mixed");
    toUpperInPlace(buf);
    EXPECT_STREQ(buf, "MIXED");
    std::string s = "Hello";
    toUpperInPlace(&s);
    EXPECT_EQ(s, "HELLO");
    toLowerInPlace(&s);
    EXPECT_EQ(s, "hello");
    // Null pointers of either overload are accepted as no-ops.
    toLowerInPlace(static_cast<char*>(nullptr));
    toUpperInPlace(static_cast<std::string*>(nullptr));
}

TEST(VelTextUtils, PrefixAndSuffix)
{
    const std::string text = "data/mesh.vms";
    const std::string prefix = "data/";
    const std::string longer = "data/mesh.vms.bak";
    EXPECT_TRUE(startsWith(&text, "data"));
    // An empty prefix matches any text.
    EXPECT_TRUE(startsWith(&text, ""));
    EXPECT_FALSE(startsWith(&text, "mesh"));
    EXPECT_TRUE(startsWith(&text, &prefix));
    // A prefix longer than the text never matches.
    EXPECT_FALSE(startsWith(&text, &longer));
    // A null text or a null prefix of either kind answers false.
    EXPECT_FALSE(startsWith(nullptr, "data"));
    EXPECT_FALSE(startsWith(&text, static_cast<const char*>(nullptr)));
    EXPECT_FALSE(startsWith(&text, static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(endsWith(text, ".vms"));
    // An empty suffix matches; one longer than the text does not.
    EXPECT_TRUE(endsWith(text, ""));
    EXPECT_FALSE(endsWith(text, ".vsc"));
    EXPECT_FALSE(endsWith(text, longer));
}

TEST(VelTextUtils, BitStrings)
{
    struct Case {
        int32_t value, count;
        const char* bits;
    };
    // Bit i of the value becomes character i, lowest bit first: INT32_MIN has only bit 31 set, so
    // its 1 is the 32nd character. A count of zero or less gives an empty string.
    const Case cases[] = {
        {6, 4, "0110"},
        {1, 1, "1"},
        {5, 0, ""},
        {5, -3, ""},
        {-1, 32, "11111111111111111111111111111111"},
        {INT32_MIN, 32, "00000000000000000000000000000001"},
        // Past the word there are no more bits, only zeros.
        {-1, 36, "111111111111111111111111111111110000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bitsToString(c.value, c.count), c.bits) << c.value << "/" << c.count;
}

TEST(VelTextUtils, MapDigits)
{
    const char* arabicLike = "abcdefghij";
    char out[16];
    // Each digit d is replaced by table[d]: 2 -> 'c', 0 -> 'a', 6 -> 'g'.
    EXPECT_EQ(mapDigits("2026", out, arabicLike), VelMapDigitsOk);
    EXPECT_STREQ(out, "cacg");
    EXPECT_EQ(mapDigits(nullptr, out, arabicLike), VelMapDigitsBadArgument);
    EXPECT_EQ(mapDigits("1", nullptr, arabicLike), VelMapDigitsBadArgument);
    EXPECT_EQ(mapDigits("1", out, nullptr), VelMapDigitsBadArgument);
    // The table must be exactly ten characters; three and eleven are both refused.
    EXPECT_EQ(mapDigits("1", out, "abc"), VelMapDigitsBadTable);
    EXPECT_EQ(mapDigits("1", out, "abcdefghijk"), VelMapDigitsBadTable);
    // Empty input has its own code and still leaves an empty string in the output.
    EXPECT_EQ(mapDigits("", out, arabicLike), VelMapDigitsEmpty);
    EXPECT_STREQ(out, "");
    // A non-digit would index outside the table.
    std::strcpy(out, "keep");
    // One non-digit anywhere, even after valid digits, refuses the whole input.
    for (const char* bad : {"12a", "1:2", "/", " 1", "9\xFF"})
        EXPECT_EQ(mapDigits(bad, out, arabicLike), VelMapDigitsNotDigit) << bad;
    EXPECT_STREQ(out, "keep");
}

TEST(VelTextUtils, SizesWithUnitPrefixes)
{
    struct Case {
        uint64_t value;
        const char* bytes;
    };
    const Case cases[] = {
        {0, "0 B"}, {512, "512 B"}, {1023, "1023 B"}, {1024, "1.00 KB"}, {1536, "1.50 KB"},
        {1ull << 30, "1.00 GB"}, {UINT64_MAX, "16.00 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatByteSize(c.value), c.bytes);
    // Frequencies step by 1000: 1.5e9 Hz is 1.50 GHz, and 999 stays below the first step.
    EXPECT_EQ(formatFrequency(1500000000ull), "1.50 GHz");
    EXPECT_EQ(formatFrequency(999), "999 Hz");
    std::string s;
    // The third argument is the step; with 2, each prefix halves the value, and after seven steps
    // it reaches Z, the last prefix, so 2^62 ends as 2^55 with Z.
    formatWithUnitPrefix(&s, 1ull << 62, 2, "b");  // stays in the last prefix
    EXPECT_EQ(s, "36028797018963968.00 Zb");
    // 5 is below a step of 10, so it keeps no prefix; a null unit leaves nothing after the space.
    formatWithUnitPrefix(&s, 5, 10, nullptr);
    EXPECT_EQ(s, "5 ");
}

}  // namespace

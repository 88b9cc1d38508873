/*
 * Tests the version helpers: joining up to four parts into one string, the fixed application and
 * engine versions, parsing a text into major, minor and patch numbers plus a suffix, and comparing
 * two version texts. Parsing tolerates null, empty and malformed input: unread numbers become 0,
 * numbers saturate at UINT32_MAX, and the suffix is cut to fit a 64-byte buffer. Comparison is
 * numeric and ignores suffixes.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/VelVersion.h"

namespace {

TEST(VelVersion, JoinSkipsEmptyParts)
{
    std::string s = "old";
    // Empty and null parts are skipped, the numbers are joined with dots and the last part is
    // appended without a separator; the old contents are replaced, not extended.
    joinVersion(&s, "2", "", "7", "beta");
    EXPECT_EQ(s, "2.7beta");
    joinVersion(&s, nullptr, "1", nullptr, nullptr);
    EXPECT_EQ(s, "1");
    joinVersion(&s, nullptr, nullptr, nullptr, "-rc");
    EXPECT_EQ(s, "-rc");
    EXPECT_EQ(applicationVersion(false), "1.3.0");
    EXPECT_EQ(applicationVersion(true), "1.3.0");
    EXPECT_EQ(engineVersion(true), "4.7.0");
}

TEST(VelVersion, Parse)
{
    struct Case {
        const char* text;
        uint32_t major, minor, patch;
        const char* rest;
    };
    // Runs of separators count as one ("1..2__3"); a token that does not start with a digit stops
    // the parse and becomes the rest ("v1"), as does a fourth number ("4"); a number token keeps
    // only its leading digits.
    const Case cases[] = {
        {"2.10.3-beta", 2, 10, 3, "beta"},
        {"1.3", 1, 3, 0, ""},
        {"", 0, 0, 0, ""},
        {nullptr, 0, 0, 0, ""},
        {"v1.2", 0, 0, 0, "v1"},
        {"1..2__3", 1, 2, 3, ""},
        {"1.2.3.4.5", 1, 2, 3, "4"},
        {"1.2rc.3", 1, 2, 3, ""},  // a number token keeps only its leading digits
        {"4 final", 4, 0, 0, "final"},
        {"99999999999.4294967296.4294967295", UINT32_MAX, UINT32_MAX, UINT32_MAX, ""},
        {"1-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 1, 0, 0,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},  // 63 kept
    };
    for (const Case& c : cases) {
        uint32_t major = 7, minor = 7, patch = 7;
        char rest[64] = "junk";
        parseVersion(c.text, &major, &minor, &patch, rest);
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "null");
        EXPECT_EQ(patch, c.patch) << (c.text ? c.text : "null");
        EXPECT_STREQ(rest, c.rest) << (c.text ? c.text : "null");
    }
    uint32_t minor = 0;
    // Outputs passed as null are skipped; the others are still filled.
    parseVersion("5.6-x", nullptr, &minor, nullptr, nullptr);
    EXPECT_EQ(minor, 6u);
}

TEST(VelVersion, Compare)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t result;
    };
    // The result is 1 when b is newer, -1 when a is newer and 0 when equal: "1.10" beats "1.3"
    // numerically, suffixes are ignored, null reads as 0.0.0, and numbers saturated to the same
    // UINT32_MAX compare equal.
    const Case cases[] = {
        {"1.3.0", "1.10.0", 1},   {"1.10.0", "1.3.0", -1}, {"2.0", "2.0.0-beta", 0},
        {"1.2.3", "1.2.4", 1},    {"2", "1.9.9", -1},      {nullptr, "0.0.1", 1},
        {"4294967296", "4294967295", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareVersions(c.a, c.b), c.result) << (c.a ? c.a : "null") << " vs " << c.b;
}

}  // namespace

/*
 * Tests the time helpers: seconds to milliseconds with clamping, milliseconds back to seconds,
 * splitting a duration into minutes, seconds and milliseconds through optional outputs, and the
 * clock texts "MM:SS" and "M:SS.mmm" written to a std::string or a char buffer. The buffer forms
 * must never write past the size they are given, and a negative duration leaves both kinds of
 * output as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "util/VelTimeFormat.h"

namespace {

TEST(VelTimeFormat, SecondsToMillisSaturates)
{
    struct Case {
        double seconds;
        uint32_t ms;
    };
    // Fractions of a millisecond are cut, not rounded (0.0019 s is 1.9 ms, giving 1); negatives
    // and NaN give 0, and anything at or above 2^32 ms, infinity included, clamps to UINT32_MAX.
    const Case cases[] = {
        {1.5, 1500},
        {0.0, 0},
        {0.0019, 1},
        {2147483.648, 2147483648u},  // past 2^31 keeps its unsigned value
        {-0.5, 0},
        {-1e12, 0},
        {4294967.295, 4294967295u},
        {5e9, UINT32_MAX},
        {std::numeric_limits<double>::infinity(), UINT32_MAX},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondsToMillis(c.seconds), c.ms) << c.seconds;
}

TEST(VelTimeFormat, MillisToSecondsUsesTheSinglePrecisionFactor)
{
    EXPECT_EQ(millisToSeconds(0), 0.0);
    // The factor is a single-precision 0.001, so 1000 ms comes back slightly above 1.0 instead of
    // exactly 1.
    EXPECT_EQ(millisToSeconds(1000), 1.0000000474974513);
}

TEST(VelTimeFormat, SplitSecondsAndMillis)
{
    uint32_t minutes = 99;
    uint8_t secs = 99;
    uint16_t millis = 99;
    // 125.25 s is 2 * 60 + 5 seconds plus 250 ms.
    splitSeconds(125.25, &minutes, &secs, &millis);
    EXPECT_EQ(minutes, 2u);
    EXPECT_EQ(secs, 5);
    EXPECT_EQ(millis, 250);
    // The milliseconds output may be left out.
    splitSeconds(59.5, &minutes, &secs);
    EXPECT_EQ(minutes, 0u);
    EXPECT_EQ(secs, 59);
    splitSeconds(1e300, &minutes, nullptr, nullptr);  // saturates instead of overflowing
    // The seconds are clamped to INT32_MAX first, so the minutes are 2147483647 / 60 = 35791394.
    EXPECT_EQ(minutes, 2147483647u / 60);

    splitMillis(125250, &minutes, &secs, &millis);
    EXPECT_EQ(minutes, 2u);
    EXPECT_EQ(secs, 5);
    EXPECT_EQ(millis, 250);
    // 999 ms does not reach a full second, so the seconds are 0.
    splitMillis(999, &minutes, &secs);
    EXPECT_EQ(minutes, 0u);
    EXPECT_EQ(secs, 0);
}

TEST(VelTimeFormat, MinutesSeconds)
{
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // Minutes are padded to two digits and never roll over into hours (3600 s is "60:00").
    // INT32_MAX seconds is 35791394 minutes and 7 seconds, and the text is cut to six characters.
    const Case cases[] = {
        {75, "01:15"}, {65, "01:05"}, {3600, "60:00"}, {599, "09:59"}, {600, "10:00"},
        {0, "00:00"}, {605, "10:05"}, {2147483647, "357913"},  // cut to six characters
    };
    for (const Case& c : cases) {
        std::string s;
        formatMinutesSeconds(c.seconds, &s);
        EXPECT_EQ(s, c.text);
        char buf[8];
        std::memset(buf, 'x', sizeof buf);
        formatMinutesSeconds(c.seconds, buf);
        EXPECT_STREQ(buf, c.text);
        // Even the six-character result plus its terminator fills only seven bytes, so the last
        // byte of the 8-byte buffer stays untouched.
        EXPECT_EQ(buf[7], 'x');
    }
    std::string s = "keep";
    char buf[8] = "keep";
    // A negative duration writes nothing to either output.
    formatMinutesSeconds(-1, &s);
    formatMinutesSeconds(-1, buf);
    EXPECT_EQ(s, "keep");
    EXPECT_STREQ(buf, "keep");
}

TEST(VelTimeFormat, ClockTexts)
{
    struct Case {
        int32_t minutes, secs, millis;
        const char* text;
    };
    // Minutes are not padded, seconds take two digits and milliseconds three; a millisecond value
    // of -1 leaves out the fraction.
    const Case cases[] = {
        {1, 5, 7, "1:05.007"}, {12, 30, -1, "12:30"}, {0, 9, 100, "0:09.100"},
        {0, 10, 5, "0:10.005"}, {3, 0, 99, "3:00.099"}, {0, 59, 0, "0:59.000"},
    };
    for (const Case& c : cases) {
        char buf[32];
        formatClock(c.minutes, c.secs, c.millis, buf, sizeof buf);
        EXPECT_STREQ(buf, c.text);
        std::string s;
        formatClockString(c.minutes, static_cast<int8_t>(c.secs), static_cast<int16_t>(c.millis), &s);
        EXPECT_EQ(s, c.text);
    }
    std::string s;
    formatMinSecString(4, 7, &s);
    EXPECT_EQ(s, "4:07");
    // 754321 ms is 12 * 60000 + 34 * 1000 + 321, so "12:34" and then "12:34.321".
    formatMinSecStringFromMillis(754321, &s);
    EXPECT_EQ(s, "12:34");
    formatClockStringFromMillis(754321, &s);
    EXPECT_EQ(s, "12:34.321");
    char buf[16];
    formatClockFromMillis(65007, buf, sizeof buf);
    EXPECT_STREQ(buf, "1:05.007");
}

TEST(VelTimeFormat, ClockRespectsTheBufferSize)
{
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // With a size of 5 the text is cut to four characters plus the terminator, and buf[5] is never
    // reached.
    formatClock(1, 5, 7, buf, 5);
    EXPECT_STREQ(buf, "1:05");
    EXPECT_EQ(buf[5], 'x');
    // A size of 1 leaves room only for the terminator.
    formatClock(1, 5, 7, buf, 1);
    EXPECT_STREQ(buf, "");
    std::memset(buf, 'x', sizeof buf);
    // With a size of 0 nothing at all is written, so buf[0] keeps its 'x'.
    formatClock(1, 5, 7, buf, 0);  // no room even for the terminator
    formatClockFromMillis(1000, buf, 0);
    EXPECT_EQ(buf[0], 'x');
    // A null buffer is ignored.
    formatClock(1, 5, 7, nullptr, 8);
}

}  // namespace

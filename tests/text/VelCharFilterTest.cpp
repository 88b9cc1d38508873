/*
 * Checks each character filter against a fixed ASCII sample, against units above ASCII, and
 * through VelStringU16::filter, where units are judged one at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/VelRef.h"
#include "text/VelCharFilterEMailAddress.h"
#include "text/VelCharFilterFloatNumbers.h"
#include "text/VelCharFilterNumbers.h"
#include "text/VelCharFilterUnsignedFloatNumbers.h"
#include "text/VelCharFilterUnsignedNumbers.h"
#include "text/VelStringU16.h"

namespace {

// Which of the sample units each filter lets through, as a string of the
// accepted ones in sample order.
const char kSample[] = "aZ09@_-.+ ,/:x";

std::string accepted(const VelCharFilter& filter)
{
    std::string out;
    // Going through uint8_t keeps each sample char in 0..255 whatever the signedness of char.
    for (const char* p = kSample; *p; ++p)
        if (filter.accepts(uint16_t(uint8_t(*p))))
            out += *p;
    return out;
}

}  // namespace

TEST(VelCharFilter, EachFilterAcceptsItsUnits)
{
    // The base filter passes the whole sample.
    EXPECT_EQ(accepted(VelCharFilter()), kSample);
    EXPECT_EQ(accepted(VelCharFilterEMailAddress()), "aZ09@_-.x");
    EXPECT_EQ(accepted(VelCharFilterFloatNumbers()), "09-.");
    EXPECT_EQ(accepted(VelCharFilterNumbers()), "09-");
    EXPECT_EQ(accepted(VelCharFilterUnsignedFloatNumbers()), "09.");
    EXPECT_EQ(accepted(VelCharFilterUnsignedNumbers()), "09");
}

TEST(VelCharFilter, UnitsBeyondAsciiAreRejectedByEveryNarrowFilter)
{
    // A unit whose low byte is a digit must not pass as that digit.
    const uint16_t units[] = {0x0130, 0x0661, 0xFF10, 0x2D};
    VelCharFilterEMailAddress mail;
    VelCharFilterFloatNumbers floats;
    VelCharFilterUnsignedNumbers digits;
    for (uint16_t unit : {units[0], units[1], units[2]}) {
        EXPECT_FALSE(mail.accepts(unit)) << unit;
        EXPECT_FALSE(floats.accepts(unit)) << unit;
        EXPECT_FALSE(digits.accepts(unit)) << unit;
    }
    // The plain ASCII hyphen still passes, so the rejections above are not a blanket refusal.
    EXPECT_TRUE(floats.accepts(units[3]));
}

TEST(VelCharFilter, JudgesUnitsOneByOneSoMalformedNumbersPass)
{
    VelStringU16 text("1-2-x", 0);
    VelCharFilterNumbers numbers;
    EXPECT_TRUE(text.filter(&numbers));
    // Only 'x' is removed; no number pattern is checked, so the stray dashes stay.
    EXPECT_EQ(text.toStdString(0), "1-2-");
}

/*
 * Tests one-dimensional ranges over float, int and signed byte, and ranged values that keep a
 * value clamped inside a range. The two-argument range constructor raises a max below min up to
 * min, while set keeps bounds as given. Randomizing draws through the shared VelRandomizer, so the
 * test creates one first and releases it at the end.
 */
#include <gtest/gtest.h>

#include "math/VelRandomizer.h"
#include "math/VelRange.h"
#include "math/VelRangedValue.h"

namespace {

TEST(VelRange, OrderedAndPlainForms)
{
    const VelRange1F ordered(5, 2);
    EXPECT_EQ(ordered.min(), 5.0f);
    EXPECT_EQ(ordered.max(), 5.0f);
    VelRange1F plain;
    plain.set(5, 2);
    EXPECT_EQ(plain.min(), 5.0f);
    EXPECT_EQ(plain.max(), 2.0f);
    // With min 5 above max 2, no value counts as inside, not even the bounds.
    for (float v : {1.0f, 2.0f, 3.5f, 5.0f, 6.0f})
        EXPECT_FALSE(plain.contains(v)) << v;

    VelRange1I r;
    r.setOrdered(-3, 7);
    // Length is max - min, 7 - (-3) = 10, and both ends count as inside.
    EXPECT_EQ(r.length(), 10);
    EXPECT_TRUE(r.contains(-3));
    EXPECT_TRUE(r.contains(7));
    EXPECT_FALSE(r.contains(8));
    // A null source leaves the range as it was.
    r.set(nullptr);
    EXPECT_EQ(r.max(), 7);

    const VelRange1F f(2, 6);
    EXPECT_EQ(f.clamp(1), 2.0f);
    EXPECT_EQ(f.clamp(9), 6.0f);
    EXPECT_EQ(f.clamp(3), 3.0f);
    // lerp(0.25) is 2 + 0.25 * (6 - 2) = 3.
    EXPECT_EQ(f.lerp(0.25f), 3.0f);
}

TEST(VelRange, BytesAreSigned)
{
    VelRange1B b(-100, 100);
    EXPECT_EQ(b.min(), -100);
    EXPECT_TRUE(b.contains(-5));
    // 200 does not fit a signed byte; the low bits remain.
    EXPECT_EQ(b.length(), int8_t(-56));
    b.setMin(-128);
    EXPECT_EQ(b.min(), -128);
}

TEST(VelRangedValue, ClampsIntoTheRange)
{
    VelRangedValue1I i(0, 10);
    i.setValue(15);
    EXPECT_EQ(i.value(), 10);
    i.setValue(-4);
    EXPECT_EQ(i.value(), 0);
    // Without a value the ranged value starts at its minimum; given values 9 and -50 clamp to 8
    // and -20.
    EXPECT_EQ(VelRangedValue1F(2, 8).value(), 2.0f);
    EXPECT_EQ(VelRangedValue1F(2, 8, 9).value(), 8.0f);
    EXPECT_EQ(VelRangedValue1B(-20, 20, -50).value(), -20);
    // The three-value form keeps an unordered range as given.
    EXPECT_EQ(VelRangedValue1I(5, 1, 3).range().max(), 1);
    VelRangedValue1F copy;
    const VelRangedValue1F source(1, 3, 2);
    copy.set(&source);
    EXPECT_EQ(copy.value(), 2.0f);
    copy.set(nullptr);
    EXPECT_EQ(copy.value(), 2.0f);
}

TEST(VelRangedValue, RandomizeStaysBelowTheUpperEnd)
{
    VelRandomizer::initShared(true, 99);
    VelRangedValue1I i(0, 10);
    bool seen[10] = {};
    for (int n = 0; n < 1000; ++n) {
        const int32_t v = i.randomize();
        ASSERT_GE(v, 0);
        // The upper end 10 is never returned, and over 1000 draws every value from 0 to 9 turns
        // up.
        ASSERT_LE(v, 9);
        seen[v] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    VelRangedValue1B b;
    for (int n = 0; n < 200; ++n) {
        const int8_t v = b.setRangeRandom(-100, -90);
        ASSERT_GE(v, -100);
        ASSERT_LT(v, -90);
    }
    VelRangedValue1F f;
    f.setRangeRandom(2, 3);
    EXPECT_GE(f.value(), 2.0f);
    EXPECT_LT(f.value(), 3.0f);
    EXPECT_EQ(b.setRangeRandom(5, 5), 5);

    // No shared randomizer: the value stays.
    VelRandomizer::releaseShared();
    EXPECT_EQ(b.setRangeRandom(0, 100), 5);
}

}  // namespace

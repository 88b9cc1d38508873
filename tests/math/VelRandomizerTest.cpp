/*
 * Tests VelRandomizer: seeded raw draws, the bounded integer and float helpers built on them, and
 * the reference-counted shared instance. Every VelRandomizer draws from one common generator, so
 * constructing or reseeding any of them restarts the sequence for all, while seed() reports each
 * object's own last seed. Each drawing helper consumes exactly one raw value, early returns for
 * empty or reversed bounds consume none, and the shared-instance fixture releases the shared one
 * after every test so the next starts without it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

#include "math/VelRandomizer.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct SeedCase {
    uint32_t seed;
    std::vector<int32_t> draws;
};

TEST(VelRandomizer, SeededSequencesAreTheClassicGenerator)
{
    const SeedCase cases[] = {
        {1, {1103527590, 377401576, 662824084, 1147902782, 2035015475}},
        {0, {12345, 1406932607, 654583776, 1449466925, 229283573}},
        {0xFFFFFFFFu, {1043980749, 288979989, 646343466}},
    };
    for (const SeedCase& c : cases) {
        VelRandomizer r(c.seed);
        EXPECT_EQ(r.seed(), c.seed);
        for (int32_t expected : c.draws)
            EXPECT_EQ(r.nextRaw(), expected) << "seed " << c.seed;
    }
}

TEST(VelRandomizer, AllRandomizersShareOneGenerator)
{
    VelRandomizer a(1);
    EXPECT_EQ(a.nextRaw(), 1103527590);
    VelRandomizer b(1);  // restarts the sequence a was drawing from
    EXPECT_EQ(a.nextRaw(), 1103527590);
    EXPECT_EQ(b.nextRaw(), 377401576);
    a.setSeed(0);
    EXPECT_EQ(a.seed(), 0u);
    // a.setSeed(0) changes only a's recorded seed, yet b's next draw is 12345, the first value
    // after seed 0.
    EXPECT_EQ(b.seed(), 1u);
    EXPECT_EQ(b.nextRaw(), 12345);
}

TEST(VelRandomizer, EarlyReturnsDrawNothing)
{
    VelRandomizer r(1);
    const VelRange1I emptyI(4, 4);
    VelRange1I reversedI;
    reversedI.set(9, 3);
    const VelRange1F emptyF(2.0f, 2.0f);
    // A non-positive bound, equal or reversed bounds, a null range and an empty or reversed range
    // all return at once: null gives 0, anything else the lower or first bound.
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-7), 0);
    EXPECT_EQ(r.nextIntBetween(5, 5), 5);
    EXPECT_EQ(r.nextIntBetween(6, 2), 6);
    EXPECT_EQ(r.nextIntInRange(nullptr), 0);
    EXPECT_EQ(r.nextIntInRange(&emptyI), 4);
    EXPECT_EQ(r.nextIntInRange(&reversedI), 9);
    EXPECT_EQ(r.nextFloatUpTo(0.0f), 0.0f);
    EXPECT_EQ(r.nextFloatUpTo(-1.0f), 0.0f);
    EXPECT_EQ(r.nextFloatBetween(3.0f, 1.0f), 3.0f);
    EXPECT_EQ(r.nextFloatInRange(nullptr), 0.0f);
    EXPECT_EQ(r.nextFloatInRange(&emptyF), 2.0f);
    // Still the first value of seed 1: nothing above advanced the generator.
    EXPECT_EQ(r.nextRaw(), 1103527590);
}

TEST(VelRandomizer, DrawingOperationsUseOneValueEach)
{
    // Seed 1 draws 1103527590, 377401576, 662824084, 1147902782, 2035015475.
    VelRandomizer r(1);
    // Any draw modulo 1 is 0, and 377401576 modulo 1000 is 576.
    EXPECT_EQ(r.nextInt(1), 0);
    EXPECT_EQ(r.nextInt(1000), 576);
    // The span is 20, so the third draw lands at -10 + 662824084 % 20.
    EXPECT_EQ(r.nextIntBetween(-10, 10), -10 + 662824084 % 20);
    const VelRange1I range(100, 200);
    EXPECT_EQ(r.nextIntInRange(&range), 100 + 1147902782 % 100);
    // nextFloat divides the draw by 2^31 = 2147483648.
    EXPECT_FLOAT_EQ(r.nextFloat(), 2035015475.0f / 2147483648.0f);
}

TEST(VelRandomizer, FloatsStayInsideTheirInterval)
{
    VelRandomizer r(7);
    const VelRange1F range(-2.0f, 6.0f);
    for (int i = 0; i < 2000; ++i) {
        const float f = r.nextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        const float g = r.nextFloatInRange(&range);
        EXPECT_GE(g, -2.0f);
        EXPECT_LE(g, 6.0f);
    }
}

TEST(VelRandomizer, FloatNeverReachesOne)
{
    // Seed 3113976723 draws 2147483600, which rounds to 2^31 as a float.
    VelRandomizer r(3113976723u);
    // 2147483600 converted to float rounds up to 2^31, which would give exactly 1; the result is
    // instead the largest float below 1.
    EXPECT_EQ(r.nextFloat(), std::nextafter(1.0f, 0.0f));
    // The largest draw that does not round up is left as it is.
    r.setSeed(3745702366u);
    // 2147483583 is 65 below 2^31; floats there are 128 apart, so it rounds down to 2^31 - 128 and
    // the quotient already stays below 1.
    EXPECT_EQ(r.nextFloat(), 2147483583.0f / 2147483648.0f);
}

TEST(VelRandomizer, IntegerRangesAtThe32BitEdges)
{
    struct Case {
        int32_t min, max;
    };
    const Case cases[] = {
        {kMin, kMax}, {kMin, 0}, {-1, kMax}, {kMin, kMin + 1}, {kMax - 1, kMax}, {kMin, 1}, {-5, 5},
    };
    // kMax - kMin is 2^32 - 1, too wide for an int32, yet every result must lie in [min, max) with
    // the upper end excluded.
    VelRandomizer r(3113976723u);  // starts with a draw near the top
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const int32_t v = r.nextIntBetween(c.min, c.max);
            EXPECT_GE(v, c.min);
            EXPECT_LT(v, c.max);
            VelRange1I range;
            range.set(c.min, c.max);
            const int32_t w = r.nextIntInRange(&range);
            EXPECT_GE(w, c.min);
            EXPECT_LT(w, c.max);
        }
    }
    // The full span is wider than any draw, so the draw is added unchanged.
    r.setSeed(1);
    EXPECT_EQ(r.nextIntBetween(kMin, kMax), kMin + 1103527590);
    // 377401576 is below kMax, so it comes back unchanged.
    EXPECT_EQ(r.nextInt(kMax), 377401576);
}

TEST(VelRandomizer, RangesOrderTheirBounds)
{
    // The constructor raises a max below min up to min, giving 5 to 5, while set stores bounds as
    // given.
    const VelRange1F ordered(5.0f, 2.0f);
    EXPECT_EQ(ordered.min(), 5.0f);
    EXPECT_EQ(ordered.max(), 5.0f);
    VelRange1I plain;
    plain.set(5, 2);
    EXPECT_EQ(plain.min(), 5);
    EXPECT_EQ(plain.max(), 2);
}

class SharedRandomizer : public ::testing::Test {
protected:
    // Without this release the first check of InitCreatesSeededOrClears would find a shared
    // randomizer left over.
    void TearDown() override { VelRandomizer::releaseShared(); }
};

TEST_F(SharedRandomizer, InitCreatesSeededOrClears)
{
    EXPECT_EQ(VelRandomizer::shared(), nullptr);
    VelRandomizer::initShared(true, 1);
    ASSERT_NE(VelRandomizer::shared(), nullptr);
    EXPECT_EQ(VelRandomizer::shared()->seed(), 1u);
    // initShared creates the instance holding a single reference, owned by the shared slot.
    EXPECT_EQ(VelRandomizer::shared()->retainCount(), 1);
    EXPECT_EQ(VelRandomizer::shared()->nextRaw(), 1103527590);
    VelRandomizer::initShared(true, 0);  // the first one is released, not leaked
    EXPECT_EQ(VelRandomizer::shared()->seed(), 0u);
    // Passing false releases the instance and leaves no shared randomizer.
    VelRandomizer::initShared(false, 0);
    EXPECT_EQ(VelRandomizer::shared(), nullptr);
}

TEST_F(SharedRandomizer, SetRetainsAndReleasesThePrevious)
{
    auto* a = new VelRandomizer(1);
    auto* b = new VelRandomizer(2);
    a->retain();  // the test keeps a reference to a
    VelRandomizer::setShared(a);
    // a counts 1 from new, 2 after the test's retain and 3 once setShared retains it.
    EXPECT_EQ(a->retainCount(), 3);
    velRelease(a);
    VelRandomizer::setShared(b);
    // Replacing the shared randomizer releases a down to 1 and retains b up to 2.
    EXPECT_EQ(a->retainCount(), 1);
    EXPECT_EQ(b->retainCount(), 2);
    // This drops a to zero; b stays alive at 1 because the shared slot still holds it.
    velRelease(a);
    velRelease(b);
    EXPECT_EQ(VelRandomizer::shared(), b);
    VelRandomizer::setShared(nullptr);
    EXPECT_EQ(VelRandomizer::shared(), nullptr);
}

TEST_F(SharedRandomizer, SettingTheSharedOneAgainKeepsItAlive)
{
    VelRandomizer::initShared(true, 5);
    VelRandomizer* r = VelRandomizer::shared();
    VelRandomizer::setShared(r);  // sole holder: a release-first order would free it
    ASSERT_EQ(VelRandomizer::shared(), r);
    // Setting the same object again neither adds a reference nor frees it.
    EXPECT_EQ(r->retainCount(), 1);
    EXPECT_EQ(r->seed(), 5u);
}

}  // namespace

/*
 * Checks how a point emitter turns its owed-particle counter into live records of the pool it is
 * attached to, and how pool settings shape those records. The fixture builds an eight-record pool,
 * attaches the emitter and then seeds the shared randomizer with 1234, so every draw an emit makes
 * is repeatable; TearDown releases that randomizer. Tests either set the counter with
 * setAccumulator and call emit directly, or drive the pool with start and update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/VelRef.h"
#include "math/VelRandomizer.h"
#include "scene/VelParticlesAffectorDirectional.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"

namespace {

// An unregistered pool and a point emitter attached to it.
class ParticlesEmiterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pool_ = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(8, 1, false));
        emitter_ = VelRef<VelParticlesEmiterPoint>::adopt(new VelParticlesEmiterPoint());
        emitter_->setPool(pool_.get());
        // Seeded before any emit, so the first shared draws go to the first particles, which the
        // locked-axis test replays from a private randomizer with the same seed.
        VelRandomizer::initShared(true, 1234);
    }
    void TearDown() override { VelRandomizer::releaseShared(); }

    VelRef<VelParticlesPool> pool_;
    VelRef<VelParticlesEmiterPoint> emitter_;
};

TEST_F(ParticlesEmiterTest, EmitsWholeOwedParticles)
{
    const struct {
        int32_t busy;  // records already alive
        float owed;
        int expectResult;
        int32_t expectAlive;
        float expectLeft;
    } cases[] = {
        {0, 0.99f, 1, 0, 0.99f},
        {0, 2.7f, 0, 2, 0.7f},
        {7, 3.0f, -1, 8, 0.0f},  // one free record: the rest is dropped
        {0, std::numeric_limits<float>::infinity(), 1, 0, 0.0f},
        {0, std::nanf(""), 1, 0, 0.0f},
        {0, 1e30f, 0, 8, 1e30f},  // at most the pool's records in one call
    };
    // Resizing to zero at the end and back to eight at the start gives each case an empty pool, so
    // alive counts never carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owed);
        pool_->setMaxParticles(8);
        emitter_->setAccumulator(float(c.busy));
        emitter_->emit(0.04f);
        // With 2.7 owed, two particles are made and 0.7 stays; below one (0.99) nothing is made
        // and 1 is returned; infinite or NaN debt also returns 1 and is cleared to 0.
        emitter_->setAccumulator(c.owed);
        EXPECT_EQ(emitter_->emit(0.04f), c.expectResult);
        EXPECT_EQ(pool_->liveCount(), c.expectAlive);
        // The tolerance is relative because the 1e30 case makes eight particles yet is expected to
        // keep its debt.
        EXPECT_NEAR(emitter_->accumulator(), c.expectLeft, 1e-5f * std::max(1.0f, c.expectLeft));
        pool_->setMaxParticles(0);
    }
}

// The second call finds no free record, so it returns -1 and clears the debt, unlike the 1e30 case
// in the table, which started with eight free records.
TEST_F(ParticlesEmiterTest, AFullPoolDropsTheDebtAndAnswersMinusOne)
{
    emitter_->setAccumulator(8.0f);
    EXPECT_EQ(emitter_->emit(0.04f), 0);
    emitter_->setAccumulator(1e30f);
    EXPECT_EQ(emitter_->emit(0.04f), -1);
    EXPECT_EQ(emitter_->accumulator(), 0.0f);
    EXPECT_EQ(pool_->liveCount(), 8);
}

TEST_F(ParticlesEmiterTest, LockedAxisVelocitiesComeFromTheSharedSequence)
{
    // Locked axis 1 gets no random part; x and z each draw in [-2, 2], per particle in x-then-z
    // order, which the replay loop below must match.
    pool_->setSpread(2.0f);
    pool_->setLockedPositionAxis(1);
    emitter_->setPosition(1.0f, 2.0f, 3.0f);
    emitter_->setVelocity(VelPoint3F(0.0f, 5.0f, 0.0f));
    emitter_->setAccumulator(2.0f);
    ASSERT_EQ(emitter_->emit(0.04f), 0);

    VelRandomizer same(1234);
    for (int32_t i = 0; i < 2; ++i) {
        const VelParticle* p = pool_->particle(i);
        const float x = same.nextFloatBetween(-2.0f, 2.0f);
        const float z = same.nextFloatBetween(-2.0f, 2.0f);
        EXPECT_EQ(p->age, 0.0f);
        EXPECT_EQ(p->velocity.x(), x);
        EXPECT_EQ(p->velocity.y(), 5.0f);  // no random part; the emitter's own velocity added
        EXPECT_EQ(p->velocity.z(), z);
        EXPECT_TRUE(p->position.equals(VelPoint3F(1.0f, 2.0f, 3.0f)));
    }
}

TEST_F(ParticlesEmiterTest, LockedDirectionIsDrawnWhenTheLockTimeHasPassed)
{
    pool_->setMaxParticles(100);
    // At 0.02 per call the timer reaches 0.74 after 37 calls, short of the 0.75 lock time; the
    // 38th call passes it, draws a direction and resets the timer.
    pool_->setLockedDirection(0.2f, 0.75f);
    ASSERT_TRUE(emitter_->hasLockedDirection());
    for (int call = 1; call <= 37; ++call) {
        emitter_->setAccumulator(1.0f);
        emitter_->emit(0.02f);
    }
    EXPECT_TRUE(emitter_->lockedDirection()->direction.isZero());
    emitter_->setAccumulator(1.0f);
    emitter_->emit(0.02f);
    EXPECT_FALSE(emitter_->lockedDirection()->direction.isZero());
    EXPECT_EQ(emitter_->lockedDirection()->timer, 0.0f);

    pool_->clearLockedDirection();
    EXPECT_FALSE(emitter_->hasLockedDirection());
}

TEST_F(ParticlesEmiterTest, AttachingKeepsOneEntryPerPool)
{
    // Re-attaching to the same pool adds no entry; the pool's single reference plus the fixture's
    // gives 2, and moving to another pool releases it.
    emitter_->setPool(pool_.get());
    EXPECT_EQ(pool_->emitterEntryCount(), 1u);
    EXPECT_EQ(pool_->emitterAt(0), emitter_.get());
    EXPECT_EQ(pool_->retainCount(), 2);

    auto other = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(8, 1, false));
    emitter_->setPool(other.get());
    EXPECT_EQ(pool_->emitterEntryCount(), 0u);
    EXPECT_EQ(pool_->retainCount(), 1);
    EXPECT_EQ(other->emitterEntryCount(), 1u);
    emitter_->setPool(nullptr);
    EXPECT_EQ(other->emitterEntryCount(), 0u);
}

TEST_F(ParticlesEmiterTest, ADeadEmitterIsSkippedByTheStep)
{
    pool_->start();
    emitter_->setAccumulator(5.0f);
    // The pool's entry outlives the emitter but reads as nullptr, so it kept no reference and
    // update must skip it; the owed 5 never become particles.
    emitter_.reset();
    ASSERT_EQ(pool_->emitterEntryCount(), 1u);
    EXPECT_EQ(pool_->emitterAt(0), nullptr);
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->liveCount(), 0);
}

TEST_F(ParticlesEmiterTest, PauseCodeOnlyChangesTheOtherState)
{
    const struct {
        bool pausedBefore;
        int8_t value;
        bool runningAfter;
    } cases[] = {{false, 1, false}, {true, 1, false}, {true, 0, true}, {false, 0, true}};
    for (const auto& c : cases) {
        if (c.pausedBefore)
            emitter_->pause();
        else
            emitter_->resume();
        // A value of 1 leaves the emitter paused whatever it was before; 0 leaves it running.
        emitter_->handleMessage(nullptr, 41, 0, &c.value);
        EXPECT_EQ(emitter_->isRunning(), c.runningAfter);
    }
}

TEST_F(ParticlesEmiterTest, PositionCodesMoveThePointEmitter)
{
    const VelPoint3F p(1.0f, 2.0f, 3.0f);
    emitter_->handleMessage(nullptr, 3, 0, &p);
    const float z = 7.0f;
    emitter_->handleMessage(nullptr, 19, 0, &z);
    const VelPoint2F xy(4.0f, 5.0f);
    emitter_->handleMessage(nullptr, 20, 0, &xy);
    // x and y end up from the 2-D payload and z from the float; the null-payload message must not
    // change the position.
    emitter_->handleMessage(nullptr, 17, 0, nullptr);
    EXPECT_TRUE(emitter_->position().equals(VelPoint3F(4.0f, 5.0f, 7.0f)));
}

TEST_F(ParticlesEmiterTest, EnabledAffectorsAccelerateLiveParticles)
{
    auto gravity = VelRef<VelParticlesAffectorDirectional>::adopt(
        new VelParticlesAffectorDirectional(VelPoint3F(0.0f, -4.0f, 0.0f)));
    auto off = VelRef<VelParticlesAffectorDirectional>::adopt(
        new VelParticlesAffectorDirectional(VelPoint3F(100.0f, 0.0f, 0.0f)));
    off->disable();
    pool_->addAffector(gravity.get());
    // The repeated add is ignored while the disabled affector still counts, giving 2.
    pool_->addAffector(gravity.get());
    pool_->addAffector(off.get());
    EXPECT_EQ(pool_->affectorCount(), 2u);

    pool_->setSpread(0.0f);
    pool_->setUpdateFreq(4);
    pool_->start();
    emitter_->setAccumulator(1.0f);
    emitter_->emit(0.25f);
    emitter_->pause();
    pool_->update(nullptr, 0.25);
    const VelParticle* p = pool_->particle(0);
    // Over the 0.25 step, gravity -4 gives velocity -1, and position moves by that new velocity,
    // 0.25 × -1 = -0.25; the disabled affector adds nothing.
    EXPECT_TRUE(p->velocity.equals(VelPoint3F(0.0f, -1.0f, 0.0f)));
    EXPECT_TRUE(p->position.equals(VelPoint3F(0.0f, -0.25f, 0.0f)));
    pool_->removeAllAffectors();
    EXPECT_EQ(gravity->retainCount(), 1);
}

}  // namespace

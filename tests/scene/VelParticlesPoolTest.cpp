/*
 * Checks how a pool advances in time. update gathers frame time and steps once a whole period of 1
 * / updateFreq has gathered, using all of it as the step length; each step owes emitters
 * particles, ages and kills records and applies the running, paused or stopped state. The fixture
 * seeds the shared randomizer with 99 and builds a sixteen-record pool and an unattached emitter.
 * emitOne attaches the emitter, makes one particle at once and pauses it, so later steps emit
 * nothing more.
 */
#include <gtest/gtest.h>

#include "core/VelRef.h"
#include "math/VelRandomizer.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"

namespace {

class ParticlesPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VelRandomizer::initShared(true, 99);
        pool_ = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(16, 1, false));
        emitter_ = VelRef<VelParticlesEmiterPoint>::adopt(new VelParticlesEmiterPoint());
    }
    void TearDown() override { VelRandomizer::releaseShared(); }

    // One particle now: the emitter owes exactly one and is paused after.
    void emitOne()
    {
        emitter_->setPool(pool_.get());
        emitter_->setAccumulator(1.0f);
        ASSERT_EQ(emitter_->emit(0.0f), 0);
        emitter_->pause();
    }

    VelRef<VelParticlesPool> pool_;
    VelRef<VelParticlesEmiterPoint> emitter_;
};

TEST_F(ParticlesPoolTest, ConstructorDefaults)
{
    auto pool = VelRef<VelParticlesPool>::adopt(new VelParticlesPool(false));
    EXPECT_EQ(pool->maxParticles(), 300);
    EXPECT_EQ(pool->layerCount(), 1);
    EXPECT_EQ(pool->state(), VelParticlesPool::StateStopped);
    EXPECT_EQ(pool->lifeTime(), 3.0f);
    EXPECT_EQ(pool->updateFreq(), 25);
    EXPECT_EQ(pool->shapeType(), VelParticlesPool::ShapeBillboard);
    EXPECT_EQ(pool->lockedPositionAxis(), -1);
    EXPECT_EQ(pool->frameCount(), 0);
    EXPECT_FALSE(pool->isRegistered());
}

TEST_F(ParticlesPoolTest, StepsWhenAWholePeriodHasGathered)
{
    pool_->setUpdateFreq(25);
    const struct {
        double frame;
        double accumulatedAfter[4];
    } cases[] = {
        {0.02, {0.02, 0.0, 0.02, 0.0}},  // a step every second frame, with T = 0.04
        {0.05, {0.0, 0.0, 0.0, 0.0}},    // a step every frame
    };
    for (const auto& c : cases) {
        for (double expected : c.accumulatedAfter) {
            // At 25 the period is 0.04: two 0.02 frames make one step, and a single 0.05 frame
            // steps at once and returns the accumulator to 0 rather than keeping 0.01.
            pool_->update(nullptr, c.frame);
            EXPECT_NEAR(pool_->timeAccumulator(), expected, 1e-12);
        }
    }
    pool_->setUpdateFreq(0);  // never steps
    pool_->update(nullptr, 1000.0);
    // A zero frequency gathers time without ever stepping.
    EXPECT_EQ(pool_->timeAccumulator(), 1000.0);

    pool_->setMaxParticles(0);
    pool_->setUpdateFreq(25);
    pool_->update(nullptr, 0.02);
    EXPECT_EQ(pool_->timeAccumulator(), 1000.0);  // nothing gathered without records
}

TEST_F(ParticlesPoolTest, StepTimeOfTwoFramesAgesTheParticles)
{
    emitOne();
    pool_->start();
    // The first frame only gathers; the step on the second ages the particle by 0.04, both frames
    // together.
    pool_->update(nullptr, 0.02);
    EXPECT_EQ(pool_->particle(0)->age, 0.0f);
    pool_->update(nullptr, 0.02);
    EXPECT_NEAR(pool_->particle(0)->age, 0.04f, 1e-6f);
}

TEST_F(ParticlesPoolTest, EmissionIsOwedInProportionToTheStep)
{
    emitter_->setPool(pool_.get());
    emitter_->setPosition(1.0f, 2.0f, 3.0f);
    pool_->setParticlesPerSecond(10.0f);
    pool_->start();
    const float owed[3] = {0.4f, 0.8f, 0.2f};
    for (int step = 0; step < 3; ++step) {
        // 10 per second over a 0.04 step owes 0.4; the third step reaches 1.2, makes one particle
        // and keeps 0.2.
        pool_->update(nullptr, 0.04);
        EXPECT_NEAR(emitter_->accumulator(), owed[step], 1e-5f);
        EXPECT_EQ(pool_->liveCount(), step == 2 ? 1 : 0);
    }
    // Born in this step: neither aged nor moved yet.
    EXPECT_EQ(pool_->particle(0)->age, 0.0f);
    EXPECT_TRUE(pool_->particle(0)->position.equals(VelPoint3F(1.0f, 2.0f, 3.0f)));
}

TEST_F(ParticlesPoolTest, ParticleDiesInTheSixthStepAfterItsBirth)
{
    // Frequency 2 gives 0.5-second steps, against the default life of 3.
    pool_->setUpdateFreq(2);
    pool_->start();
    emitOne();
    for (int step = 1; step <= 5; ++step) {
        pool_->update(nullptr, 0.5);
        EXPECT_EQ(pool_->liveCount(), 1);
    }
    EXPECT_EQ(pool_->particle(0)->age, 2.5f);
    // The sixth step brings the age to 3.0, the life time, and the record is killed.
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->liveCount(), 0);
    EXPECT_FALSE(pool_->particle(0)->isAlive());
}

TEST_F(ParticlesPoolTest, StoppedPoolsAgeWithoutEmittingAndPausedPoolsFreeze)
{
    pool_->setUpdateFreq(2);
    emitOne();
    emitter_->resume();
    emitter_->setAccumulator(5.0f);
    pool_->stop();
    // Stopped: the existing particle still ages by the step, but the resumed emitter's owed 5 make
    // nothing.
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->particle(0)->age, 0.5f);
    EXPECT_EQ(pool_->liveCount(), 1);

    pool_->pause();
    // Paused: neither the age nor the gathered time moves.
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->particle(0)->age, 0.5f);
    EXPECT_EQ(pool_->timeAccumulator(), 0.0);

    pool_->stop();
    // 0.5 plus six steps of 0.5 passes the life of 3, and the pool stays stopped.
    for (int step = 0; step < 6; ++step)
        pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->liveCount(), 0);
    EXPECT_EQ(pool_->state(), VelParticlesPool::StateStopped);
}

TEST_F(ParticlesPoolTest, BehaviourBitsStartAndStop)
{
    pool_->setUpdateFreq(2);
    pool_->setFlags(VelParticlesPool::BehaviourAutoStart);
    // Auto start waits for an attached emitter before it starts the pool.
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->state(), VelParticlesPool::StateStopped);  // no emitter yet
    emitter_->setPool(pool_.get());
    pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->state(), VelParticlesPool::StateRunning);
    EXPECT_GT(pool_->liveCount(), 0);

    pool_->setFlags(VelParticlesPool::BehaviourAutoStop);
    emitter_->setPool(nullptr);
    pool_->update(nullptr, 0.5);
    // Auto stop waits until the last particle has died, not only until the emitters are gone.
    EXPECT_EQ(pool_->state(), VelParticlesPool::StateRunning);  // particles still live
    for (int step = 0; step < 6; ++step)
        pool_->update(nullptr, 0.5);
    EXPECT_EQ(pool_->liveCount(), 0);
    EXPECT_EQ(pool_->state(), VelParticlesPool::StateStopped);
}

TEST_F(ParticlesPoolTest, StopCode)
{
    const struct {
        uint8_t before;
        int8_t value;
        uint8_t after;
    } cases[] = {{2, 1, 0}, {1, 1, 1}, {0, 0, 2}, {1, 0, 2}};
    for (const auto& c : cases) {
        // States 2, 1 and 0 are set through start, pause and stop. Value 1 stops a running pool
        // but leaves a paused one paused; value 0 starts the pool from either state.
        if (c.before == 2)
            pool_->start();
        else if (c.before == 1)
            pool_->pause();
        else
            pool_->stop();
        pool_->handleMessage(nullptr, 41, 0, &c.value);
        EXPECT_EQ(pool_->state(), c.after);
    }
}

TEST_F(ParticlesPoolTest, RecordRingAndSizeLimits)
{
    // 1 means the size is unchanged; a negative or oversized count is refused and 16 stays.
    EXPECT_EQ(pool_->setMaxParticles(16), 1);
    EXPECT_EQ(pool_->setMaxParticles(-1), -1);
    EXPECT_EQ(pool_->setMaxParticles(2000000000), -1);
    EXPECT_EQ(pool_->maxParticles(), 16);
    EXPECT_EQ(pool_->setMaxParticles(2), 0);
    // findFreeParticle returns a dead record; resetAge makes it alive, so the next call picks
    // another, and a full pool gives nullptr.
    VelParticle* a = pool_->findFreeParticle();
    a->resetAge();
    VelParticle* b = pool_->findFreeParticle();
    EXPECT_NE(a, b);
    b->resetAge();
    EXPECT_EQ(pool_->findFreeParticle(), nullptr);
    a->kill();
    // A killed record is free again.
    EXPECT_EQ(pool_->findFreeParticle(), a);
    EXPECT_EQ(pool_->setMaxParticles(0), 0);
    EXPECT_EQ(pool_->findFreeParticle(), nullptr);
}

TEST_F(ParticlesPoolTest, FrameGrid)
{
    ASSERT_EQ(pool_->setTextureFramesMatrix(2, 3), 0);
    ASSERT_EQ(pool_->frameCount(), 6);
    // Two columns by three rows: frame 3 is the right cell of the middle row, corners
    // counterclockwise from lower left, u 0.5 to 1 and v 1/3 to 2/3.
    const VelPoint2F expected[4] = {{0.5f, 1.0f / 3.0f}, {1.0f, 1.0f / 3.0f}, {1.0f, 2.0f / 3.0f}, {0.5f, 2.0f / 3.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(pool_->frame(3)->corners[k].x(), expected[k].x());
        EXPECT_FLOAT_EQ(pool_->frame(3)->corners[k].y(), expected[k].y());
    }
    EXPECT_EQ(pool_->frame(6), nullptr);
    // Refused sizes leave the table as it was.
    EXPECT_EQ(pool_->setTextureFramesMatrix(0, 3), -1);
    EXPECT_EQ(pool_->setTextureFramesMatrix(65535, 65535), -1);
    // 256 × 256 = 65536 frames is refused just as 65535 × 65535 is.
    EXPECT_EQ(pool_->setTextureFramesMatrix(256, 256), -1);
    EXPECT_EQ(pool_->frameCount(), 6);
    EXPECT_EQ(pool_->frameMatrix().width(), 2);
    EXPECT_EQ(pool_->setFrameTexCoords(6, 0, 0, 0, 0), -1);
}

TEST_F(ParticlesPoolTest, ClearStopsEmittersAndResetKeepsThem)
{
    emitOne();
    emitter_->resume();
    emitter_->setAccumulator(0.5f);
    pool_->setLockedDirection(-1.0f, 0.5f);
    // A new locked direction turns the negative spread into 0; an existing one takes it unchanged.
    EXPECT_EQ(pool_->lockedDirection()->spread, 0.0f);
    pool_->setLockedDirection(-1.0f, 0.5f);
    EXPECT_EQ(pool_->lockedDirection()->spread, -1.0f);  // overwritten as given
    pool_->resetToDefaults();
    // resetToDefaults empties the records, layers and locked direction, but keeps the emitter
    // attached, stops it and clears its owed count.
    EXPECT_EQ(pool_->liveCount(), 0);
    EXPECT_EQ(pool_->maxParticles(), 0);
    EXPECT_EQ(pool_->layerCount(), 0);
    EXPECT_EQ(pool_->lockedDirection(), nullptr);
    EXPECT_FALSE(emitter_->hasLockedDirection());
    EXPECT_EQ(pool_->emitterAt(0), emitter_.get());
    EXPECT_FALSE(emitter_->isRunning());
    EXPECT_EQ(emitter_->accumulator(), 0.0f);
}

}  // namespace

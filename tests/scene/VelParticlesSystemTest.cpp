/*
 * Tests the particle system's static pool list, its sort scratch buffer and its single-instance
 * rule under a GL test context. SetUp demands an empty pool list and makes a fresh system, and
 * TearDown deletes whatever system_ then points to. A pool joins the list when it is constructed
 * and leaves it when released, so each test releases every pool it made. update steps the
 * registered pools and resizes the scratch only while it is marked dirty. drawAll restores client
 * arrays and depth state even with no pools.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include "core/VelRef.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelParticlesSystem.h"
#include "support/GLTestContext.h"

namespace {

class ParticlesSystemTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        // The pool list is static, so a pool leaked by one test would trip this assertion in the
        // next.
        ASSERT_TRUE(VelParticlesSystem::pools().empty());
        system_ = new VelParticlesSystem();
    }
    void TearDown() override { delete system_; }

    VelParticlesSystem* system_ = nullptr;
};

TEST_F(ParticlesSystemTest, WithoutPoolsOnlyTheStateIsReset)
{
    // With no pools, update answers 1.
    EXPECT_EQ(system_->update(nullptr, 0.1), 1);
    // Each piece of state is set opposite to what drawAll restores, so every check below shows
    // drawAll reset that piece.
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    VelParticlesSystem::drawAll();
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(mask);
}

TEST_F(ParticlesSystemTest, PoolsJoinAndLeaveTheList)
{
    auto* a = new VelParticlesPool();
    auto* b = new VelParticlesPool(8, 0, true);
    // a was registered by its constructor, so registering again answers 0 and adds no second
    // entry; b, made later, sits at index 1.
    EXPECT_EQ(a->registerPool(), 0);
    ASSERT_EQ(VelParticlesSystem::pools().size(), 2u);
    EXPECT_EQ(VelParticlesSystem::pools()[1], b);
    a->unregisterPool();
    // A second unregister of a pool already off the list changes nothing.
    a->unregisterPool();
    EXPECT_FALSE(a->isRegistered());
    // Registering after removal answers 1 and appends a at the end, so b moves to index 0.
    EXPECT_EQ(a->registerPool(), 1);
    EXPECT_EQ(VelParticlesSystem::pools()[0], b);
    velRelease(a);
    velRelease(b);
    EXPECT_TRUE(VelParticlesSystem::pools().empty());
}

TEST_F(ParticlesSystemTest, ScratchFitsTheLargestSortedPool)
{
    auto* a = new VelParticlesPool(300, 1, true);
    auto* b = new VelParticlesPool(500, 1, true);
    a->setSortingType(VelParticlesPool::SortAxisZ);
    b->setSortingType(VelParticlesPool::SortCameraDistance);
    // Setting a sort type only marks the scratch dirty; it is resized on the next update.
    EXPECT_TRUE(VelParticlesSystem::isScratchDirty());
    system_->update(nullptr, 0.0);
    // The scratch fits the largest sorted pool: b's 500 beats a's 300.
    EXPECT_EQ(VelParticlesSystem::scratchSize(), 500);
    EXPECT_FALSE(VelParticlesSystem::isScratchDirty());
    b->setSortingType(VelParticlesPool::SortNone);
    system_->update(nullptr, 0.0);
    // With b unsorted only a's 300 counts, so the scratch shrinks as well as grows.
    EXPECT_EQ(VelParticlesSystem::scratchSize(), 300);
    velRelease(a);
    velRelease(b);
}

TEST_F(ParticlesSystemTest, UpdateStepsEveryLivingPool)
{
    auto* a = new VelParticlesPool(4, 1, true);
    auto* b = new VelParticlesPool(4, 1, true);
    auto* emitter = new VelParticlesEmiterPoint();
    emitter->setPool(a);
    a->start();
    velRelease(b);  // destroyed between frames: no longer stepped
    system_->update(nullptr, 0.1);
    // The point emitter on the started pool leaves one live particle after a 0.1 s step.
    EXPECT_EQ(a->liveCount(), 1);
    velRelease(emitter);
    velRelease(a);
}

TEST_F(ParticlesSystemTest, ASecondSystemStaysTheInstance)
{
    // The newest system becomes the instance while the older one still exists.
    auto* second = new VelParticlesSystem();
    EXPECT_EQ(VelParticlesSystem::instance(), second);
    auto* pool = new VelParticlesPool(10, 1, true);
    pool->setSortingType(VelParticlesPool::SortAxisX);
    second->update(nullptr, 0.0);
    // Deleting the older system leaves the instance pointer at the newer one.
    delete system_;
    system_ = second;
    EXPECT_EQ(VelParticlesSystem::instance(), second);
    EXPECT_EQ(VelParticlesSystem::scratchSize(), 10);  // the older system left it alone
    velRelease(pool);
    delete system_;
    system_ = nullptr;
    // Deleting the instance clears it; system_ is set to null first so TearDown's delete does
    // nothing.
    EXPECT_EQ(VelParticlesSystem::instance(), nullptr);
}

}  // namespace

/*
 * Checks how the controller steps through the keys of a frame animation. The fixture plays two id
 * keys of 0.5 s and 1.0 s with progress tracking on. Each update(dt) advances the play position
 * and returns the last event it crossed: start, next key, new pass, turn or finish. The rest of
 * the file covers loops, key ranges, stop and rewind operations, zero-length keys and the
 * controller's hold on its animation.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "anim/VelFrameAnimController.h"
#include "core/VelRef.h"

namespace {

using Result = VelFrameAnimController::Result;

// An animation of id keys with the given times.
VelRef<VelFrameAnim> animOf(std::initializer_list<float> times)
{
    // The controller takes its own reference, so adopt() leaves this one as the only reference
    // held here.
    auto anim = VelRef<VelFrameAnim>::adopt(new VelFrameAnim(static_cast<uint32_t>(times.size())));
    uint32_t i = 0;
    for (float t : times) {
        // Each key's frame id is its own index, so the id shows which key is current.
        anim->setKeyAt(i, new VelFrameAnimKeyId(t, i));
        ++i;
    }
    return anim;
}

struct ControllerTest : ::testing::Test {
    ControllerTest()
    {
        c.enableProgress();
        // Set after enableProgress(), so progress is tracked from the first update.
        c.setFrameAnim(anim.get());
    }
    VelRef<VelFrameAnim> anim = animOf({0.5f, 1.0f});
    VelFrameAnimController c;
};

TEST_F(ControllerTest, PlaysOnePassForward)
{
    // 0.2 s into the 0.5 s key gives a progress of 0.2 / 0.5 = 0.4, so progress is measured within
    // the current key.
    EXPECT_EQ(c.update(0.2f), Result::ResultStarted);
    EXPECT_FLOAT_EQ(c.progress(), 0.4f);
    // 0.6 s in total passes the first key by 0.1 s, which lands in the 1.0 s key at 0.1 / 1.0 =
    // 0.1 progress.
    EXPECT_EQ(c.update(0.4f), Result::ResultNextKey);
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    EXPECT_NEAR(c.timeInKey(), 0.1f, 1e-6f);
    EXPECT_NEAR(c.progress(), 0.1f, 1e-6f);
    // 1.1 s into a 1.0 s last key finishes the single pass; time and progress are clamped to the
    // key's end, not 1.1.
    EXPECT_EQ(c.update(1.0f), Result::ResultFinished);
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    EXPECT_EQ(c.timeInKey(), 1.0f);
    EXPECT_EQ(c.progress(), 1.0f);
    EXPECT_EQ(c.isStopped(), 1);
    EXPECT_EQ(c.hasPlayedAllLoops(), 1);
    EXPECT_EQ(c.update(0.1f), Result::ResultNone);
    // rewind() clears the played-all-loops flag so the animation can play again.
    c.rewind();
    EXPECT_EQ(c.hasPlayedAllLoops(), 0);
}

TEST_F(ControllerTest, EndlessStartsNewPasses)
{
    c.setEndless();
    int8_t last = 0;
    // A pass lasts 0.5 + 1.0 = 1.5 s. Seven steps reach 1.4 s without finishing, and the eighth
    // reaches 1.6 s, starting a new pass 0.1 s into key 0.
    for (int i = 0; i < 8; ++i) {
        const int8_t r = c.update(0.2f);
        if (i == 7)
            last = r;
        else
            EXPECT_NE(r, Result::ResultFinished);
    }
    EXPECT_EQ(last, Result::ResultNewPass);
    EXPECT_EQ(c.currentKeyIndex(), 0u);
    EXPECT_NEAR(c.timeInKey(), 0.1f, 1e-6f);
    // In endless play the loop counter does not advance.
    EXPECT_EQ(c.currentLoop(), 0u);
}

TEST_F(ControllerTest, EndlessPingPongPlaysTheTurningKeyTwice)
{
    c.setEndless();
    c.setPingPong();
    // 1.25 s is 0.75 s into key 1. The next 0.5 s overruns it by 0.25 s, which turns the direction
    // inside key 1.
    EXPECT_EQ(c.update(1.25f), Result::ResultNextKey);
    EXPECT_EQ(c.update(0.5f), Result::ResultTurned);
    EXPECT_EQ(c.isBackward(), 1);
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    // After the turn, key 1 is played again backward: 0.25 + 0.5 = 0.75 of its 1.0 s.
    EXPECT_EQ(c.update(0.5f), Result::ResultRunning);
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    // Another 0.5 s takes 1.25 s out of key 1, so backward play reaches key 0.
    EXPECT_EQ(c.update(0.5f), Result::ResultNextKey);
    EXPECT_EQ(c.currentKeyIndex(), 0u);
}

TEST_F(ControllerTest, OneLargeStepReturnsTheLastEvent)
{
    c.setNumLoops(3);
    // 1.6 s crosses both the key change and the end of the first pass; only the later event, the
    // new pass, is returned.
    EXPECT_EQ(c.update(1.6f), Result::ResultNewPass);
    // 3.6 s in total is two passes plus 0.6 s, which is key 1 of the third and last pass.
    EXPECT_EQ(c.update(2.0f), Result::ResultNextKey);
    EXPECT_EQ(c.update(10.0f), Result::ResultFinished);
}

TEST_F(ControllerTest, DisabledProgressStaysNegative)
{
    c.disableProgress();
    c.update(0.2f);
    c.update(0.5f);
    // With progress disabled, progress() reports -1 whatever the position.
    EXPECT_EQ(c.progress(), -1.0f);
}

TEST_F(ControllerTest, LoopsAndKeyRange)
{
    c.setNumLoops(5);
    // 4.5 s is exactly three 1.5 s passes, so loop index 3 of 5 is about to begin.
    c.update(1.5f);
    c.update(1.5f);
    c.update(1.5f);
    ASSERT_EQ(c.currentLoop(), 3u);
    c.setNumLoops(2);
    // Lowering the loop count clamps the current loop to the new last index, 2 - 1 = 1.
    EXPECT_EQ(c.currentLoop(), 1u);

    // With two keys, index 2 is out of range and is refused with -1.
    EXPECT_EQ(c.setFirstKeyIndex(2), -1);
    EXPECT_EQ(c.setLastKeyIndex(0), 0);
    // After the last key is set to 0, a first key of 1 would lie after it, so it is refused.
    EXPECT_EQ(c.setFirstKeyIndex(1), -1);
}

TEST_F(ControllerTest, NextKeyFollowsThePlayDirection)
{
    EXPECT_EQ(c.nextKeyIndex(), 1u);
    c.setCurrentKeyIndex(1);
    EXPECT_EQ(c.nextKeyIndex(), 0u);  // the last key leads back to the first
    c.playBackward();
    EXPECT_EQ(c.nextKeyIndex(), 0u);
    c.setCurrentKeyIndex(0);
    EXPECT_EQ(c.nextKeyIndex(), 1u);
}

TEST_F(ControllerTest, BackwardPlayFinishesAtTheFirstKey)
{
    c.playBackward();
    // Setting the animation again moves the controller to the start of backward play: the last
    // key, with its time already spent.
    c.setFrameAnim(anim.get());
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    EXPECT_EQ(c.timeInKey(), 1.0f);
    // Because key 1's time is spent, the first backward step moves straight into key 0. A second
    // 0.25 s then uses up key 0's 0.5 s.
    EXPECT_EQ(c.update(0.25f), Result::ResultNextKey);
    EXPECT_EQ(c.currentKeyIndex(), 0u);
    EXPECT_EQ(c.update(0.25f), Result::ResultFinished);
    EXPECT_EQ(c.progress(), 0.0f);
    EXPECT_EQ(c.currentLoop(), 0u);
}

TEST_F(ControllerTest, StopOperationsMoveToTheEndsOfThePlayDirection)
{
    c.setNumLoops(3);
    c.update(0.7f);
    // stopAtEnd() moves to the end of the last loop: the last key, full time and loop index 3 - 1
    // = 2.
    c.stopAtEnd();
    EXPECT_EQ(c.isStopped(), 1);
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    EXPECT_EQ(c.timeInKey(), 1.0f);
    EXPECT_EQ(c.currentLoop(), 2u);
    c.stopAtStart();
    EXPECT_EQ(c.currentKeyIndex(), 0u);
    EXPECT_EQ(c.timeInKey(), 0.0f);
    EXPECT_EQ(c.currentLoop(), 0u);
    // A stopped controller does nothing on update until play() is called.
    EXPECT_EQ(c.update(0.1f), Result::ResultNone);
    c.play();
    EXPECT_EQ(c.update(0.1f), Result::ResultStarted);

    c.playBackward();
    c.stopAtStart();  // the start of backward play is the last key
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    c.rewind();
    EXPECT_EQ(c.currentKeyIndex(), 0u);
    c.rewindToEnd();
    EXPECT_EQ(c.currentKeyIndex(), 1u);
    EXPECT_EQ(c.timeInKey(), 1.0f);
}

TEST_F(ControllerTest, EndAfterTheCurrentLoop)
{
    c.setEndless();
    // 3.2 s of endless play is two passes plus 0.2 s. Ending after the current loop sets the count
    // to one loop, so 0.2 + 1.5 s passes its end.
    c.update(3.2f);
    c.endAfterCurrentLoop();
    EXPECT_EQ(c.numLoops(), 1u);
    EXPECT_EQ(c.update(1.5f), Result::ResultFinished);
}

TEST(VelFrameAnimController, KeysOfTimeZeroFinishAtProgressOne)
{
    // An empty animation has no time at all. In the second animation the last key lasts zero
    // seconds, so 0.6 s passes the first key and finishes at once.
    for (auto anim : {animOf({}), animOf({0.5f, 0.0f})}) {
        VelFrameAnimController c;
        c.enableProgress();
        c.setFrameAnim(anim.get());
        EXPECT_EQ(c.update(0.6f), Result::ResultFinished);
        EXPECT_EQ(c.progress(), 1.0f);  // not 0 / 0
    }
}

TEST(VelFrameAnimController, EndlessZeroTimeKeysReturn)
{
    for (float dt : {0.25f, 1e30f}) {
        // Keys of zero and negative length at a small step, and a normal animation at an enormous
        // step, must still end the update with one event rather than keep stepping.
        auto anim = dt < 1.0f ? animOf({0.0f, 0.0f, -1.0f}) : animOf({0.5f, 1.0f});
        VelFrameAnimController c;
        c.enableProgress();
        c.setFrameAnim(anim.get());
        c.setEndless();
        EXPECT_EQ(c.update(dt), Result::ResultNewPass) << dt;
        c.setPingPong();
        // Switching to ping-pong makes the next pass end turn the direction instead of starting a
        // new pass.
        EXPECT_EQ(c.update(dt), Result::ResultTurned) << dt;
    }
}

TEST(VelFrameAnimController, WithoutAnimationNothingMoves)
{
    VelFrameAnimController c;
    // Without an animation, update moves nothing, and there is no key to return.
    EXPECT_EQ(c.update(1.0f), Result::ResultNone);
    EXPECT_EQ(c.keyCount(), 0u);
    EXPECT_EQ(c.currentKey(), nullptr);
    testing::internal::CaptureStdout();
    c.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n------------------- FRAME ANIM CONTROLLER INFO -------------------\n"
              "frameAnim                : NULL\n"
              "numLoops                 : 1\n"
              "currentLoop              : 0\n"
              "-------------------------------------------------------\n\n");
}

TEST(VelFrameAnimController, HoldsItsAnimation)
{
    auto anim = animOf({1.0f});
    {
        VelFrameAnimController c(anim.get());
        // The animation's reference count goes from 1 to 2 while a controller holds it, and back
        // to 1 when the controller is destroyed.
        EXPECT_EQ(anim->retainCount(), 2);
    }
    EXPECT_EQ(anim->retainCount(), 1);
}

}  // namespace

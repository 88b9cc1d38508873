/*
 * Tests for VelProgress, the position clock that moves through a duration a given number of loops,
 * optionally reversed, ping-ponging or infinite. update and setPosition answer with a code. In
 * these tests 0 means no move, 1 a plain move, 5 a wrap past an end that starts a new loop, 4 a
 * ping-pong turn, and 6 the move that finishes the last loop; after a finish, further moves answer
 * 0. The tests also cover pausing, stopHere, finish, copying and updaterState, which folds the
 * codes into three states.
 */
#include <gtest/gtest.h>

#include "anim/VelProgress.h"

namespace {

// One scripted update: the time step and the code and position it must produce.
struct Move {
    float dt;
    int8_t code;
    float position;
};

// Runs a script of updates on a progress, checking each code and position.
void play(VelProgress& p, std::initializer_list<Move> moves)
{
    // SCOPED_TRACE tags any failure with the step that caused it.
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "update " << m.dt);
        EXPECT_EQ(p.update(m.dt), m.code);
        EXPECT_FLOAT_EQ(p.position(), m.position);
    }
}

TEST(VelProgress, DefaultRunsOnePassAndStopsAtItsEnd)
{
    VelProgress p;
    // One loop of duration 1: 0.25 moves with code 1, the next 0.75 reaches 1.0 and finishes with
    // 6, and a further step answers 0.
    play(p, {{0.25f, 1, 0.25f}, {0.75f, 6, 1.0f}, {0.1f, 0, 1.0f}});
    EXPECT_EQ(p.fraction(), 1.0f);
    EXPECT_TRUE(p.isFinished());
}

TEST(VelProgress, OvershootWrapsAndCountsOneCrossing)
{
    // Three loops of duration 2: a step of 2.5 passes the end once, wraps to 0.5 and gives
    // fraction 0.5 / 2 = 0.25.
    VelProgress p(3, 0, 2.0f);
    EXPECT_EQ(p.update(2.5f), 5);
    EXPECT_EQ(p.position(), 0.5f);
    EXPECT_EQ(p.fraction(), 0.25f);
    EXPECT_EQ(p.loopCounter(), 1);
}

TEST(VelProgress, PingPongFinishingAtTheStartStaysFinished)
{
    VelProgress p(2, VelProgress::FlagPingPong, 1.0f);
    // 1.2 overshoots the end of duration 1 by 0.2 and bounces back to 0.8 (0.79999995 in float),
    // now running reversed.
    EXPECT_EQ(p.update(1.2f), 4);
    EXPECT_EQ(p.position(), 0.79999995f);
    EXPECT_EQ(p.isReversed(), 1);
    // From 0.8, going backwards 0.5 reaches 0.3, and the next 0.5 passes 0, which ends the second
    // loop with 6.
    play(p, {{0.5f, 1, 0.3f}, {0.5f, 6, 0.0f}});
    EXPECT_TRUE(p.isFinished());
    // Before the mend a further update crossed again and answered 6.
    EXPECT_EQ(p.update(0.5f), 0);
    // The loop counter stays at 2 and the position stays at 0 once finished.
    EXPECT_EQ(p.loopCounter(), 2);
    EXPECT_EQ(p.position(), 0.0f);
}

TEST(VelProgress, ReversedPlayFinishesOnceAtTheStart)
{
    VelProgress p(1, VelProgress::FlagReversed, 1.0f);
    // A fresh reversed progress starts at 0, so its first backward step already finishes the
    // single loop.
    play(p, {{0.25f, 6, 0.0f}, {0.25f, 0, 0.0f}});
    EXPECT_EQ(p.loopCounter(), 1);

    // Wrapping backwards without ping-pong.
    VelProgress w(2, VelProgress::FlagReversed, 1.0f);
    // With two loops, going back 0.2 from 0 wraps to 0.8 and answers 5.
    EXPECT_EQ(w.update(0.2f), 5);
    EXPECT_FLOAT_EQ(w.position(), 0.8f);
}

TEST(VelProgress, AForwardFinishStaysFinishedWhenReversed)
{
    VelProgress p;
    EXPECT_EQ(p.update(1.0f), 6);
    // Reversing after a forward finish does not revive the progress.
    p.playReversed();
    EXPECT_TRUE(p.isFinished());
    EXPECT_EQ(p.update(0.5f), 0);
}

TEST(VelProgress, LoopsZeroBehavesLikeOne)
{
    // A loop count of 0 counts as one: not finished at first, then the first backward step
    // finishes with 6.
    VelProgress p(0, VelProgress::FlagReversed, 1.0f);
    EXPECT_FALSE(p.isFinished());
    EXPECT_EQ(p.update(0.5f), 6);
}

TEST(VelProgress, InfiniteNeverCountsNorFinishes)
{
    VelProgress p(1, VelProgress::FlagInfinite | VelProgress::FlagPingPong, 1.0f);
    // Ping-pong with the infinite flag keeps bouncing: no step answers 6 and no loop is counted.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(p.update(0.7f), 6);
    EXPECT_EQ(p.loopCounter(), 0);
}

TEST(VelProgress, ZeroDurationEndsEveryMove)
{
    VelProgress p(2, 0, 0.0f);
    // With zero duration any move lands at the end, so the fraction is 1 while the position stays
    // 0.
    EXPECT_EQ(p.update(0.1f), 1);
    EXPECT_EQ(p.fraction(), 1.0f);
    EXPECT_EQ(p.position(), 0.0f);
    EXPECT_EQ(p.setPosition(0.3f), 6);

    VelProgress endless(1, VelProgress::FlagInfinite, 0.0f);
    // The infinite flag keeps a zero-duration progress from ever finishing, so each move answers
    // 1.
    EXPECT_EQ(endless.setPosition(0.3f), 1);
    EXPECT_EQ(endless.setPosition(0.4f), 1);
}

TEST(VelProgress, SamePositionIsNoMove)
{
    VelProgress p;
    p.toEnd();
    // Setting the position it already holds answers 0 and counts no loop.
    EXPECT_EQ(p.setPosition(1.0f), 0);
    EXPECT_EQ(p.loopCounter(), 0);
}

TEST(VelProgress, StepMovesByAShareOfTheDuration)
{
    VelProgress p(1, 0, 4.0f);
    // step takes a share of the duration: 0.1 of 4 moves the position to 0.4.
    EXPECT_EQ(p.step(0.1f), 1);
    EXPECT_FLOAT_EQ(p.position(), 0.4f);
}

TEST(VelProgress, PauseFlagsAndIgnorePause)
{
    VelProgress p;
    // Both pause setters answer 0 when the state changes and 1 when it was already in that state;
    // a paused update answers 0.
    EXPECT_EQ(p.setPaused(true), 0);
    EXPECT_EQ(p.setPaused(true), 1);
    EXPECT_EQ(p.update(0.5f), 0);
    EXPECT_EQ(p.resume(), 0);
    EXPECT_EQ(p.resume(), 1);

    VelProgress ignoring(1, VelProgress::FlagPaused | VelProgress::FlagIgnorePause, 1.0f);
    // The ignore-pause flag cancels the paused flag given to the constructor, so the progress
    // still moves.
    EXPECT_FALSE(ignoring.isPaused());
    EXPECT_EQ(ignoring.update(0.5f), 1);
}

TEST(VelProgress, FractionOneOnAFreshProgressWraps)
{
    VelProgress p(2, 0, 1.0f);
    // Fraction 1 on the first of two loops counts as crossing the end, so it wraps to 0 with code
    // 5.
    EXPECT_EQ(p.setFraction(1.0f), 5);
    EXPECT_EQ(p.position(), 0.0f);
}

TEST(VelProgress, CopyTakesTheFieldsWithoutReplayingThem)
{
    VelProgress source(3, 0, 2.0f);
    // Moving to 1 of 2 and calling stopHere shrinks the duration to 1, so the fraction becomes 1.
    source.update(1.0f);
    source.stopHere();
    const VelProgress copy(source);
    // The copy takes the shrunken duration, the position, fraction, loops and flags, and its loop
    // counter reads 0.
    EXPECT_EQ(copy.duration(), 1.0f);
    EXPECT_EQ(copy.position(), 1.0f);
    EXPECT_EQ(copy.fraction(), 1.0f);
    EXPECT_EQ(copy.loopCounter(), 0);
    EXPECT_EQ(copy.loops(), 3);
    EXPECT_EQ(copy.flags(), 0);
}

TEST(VelProgress, StopHereAndFinish)
{
    VelProgress p(2, VelProgress::FlagInfinite, 4.0f);
    // stopHere at 1 of 4 makes the duration 1; finish then clears the infinite flag and sets the
    // loop counter to the full loop count of 2.
    p.update(1.0f);
    p.stopHere();
    EXPECT_EQ(p.duration(), 1.0f);
    EXPECT_EQ(p.fraction(), 1.0f);
    p.finish();
    EXPECT_EQ(p.isInfinite(), 0);
    EXPECT_EQ(p.loopCounter(), 2);
    EXPECT_TRUE(p.isFinished());
}

TEST(VelProgress, UpdaterStateMapsCodes)
{
    // -1 and 0 map to themselves, 6 maps to 2, and every other code from 1 to 7 maps to 1.
    const std::pair<int8_t, int8_t> cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 1}, {3, 1},
                                               {4, 1},   {5, 1}, {6, 2}, {7, 1}};
    for (const auto& [code, state] : cases)
        EXPECT_EQ(VelProgress::updaterState(code), state) << int(code);
}

}  // namespace

/*
 * Walks a retained VelFrameAnim within the key range firstKeyIndex..lastKeyIndex, keeping the
 * current key, the time spent in it and a count of passes. The flags byte carries direction, stop,
 * ping-pong and a start-pending mark, which the play and stop calls set and update reads. update
 * adds dt and steps over as many keys as that time covers. At the end of the range it finishes,
 * turns for ping-pong or starts a new pass. Progress is tracked only while it is not negative.
 */
#include "anim/VelFrameAnimController.h"

#include <cstdio>

VelFrameAnimController::~VelFrameAnimController()
{
    clearFrameAnim();
}

void VelFrameAnimController::init(VelFrameAnim* anim)
{
    // frameAnim_ is nulled before setFrameAnim, so the call always retains anim, even when anim
    // equals the pointer held before.
    frameAnim_ = nullptr;
    numLoops_ = 1;
    currentLoop_ = 0;
    currentKeyIndex_ = 0;
    firstKeyIndex_ = 0;
    lastKeyIndex_ = 0;
    flags_ = FlagStartPending;
    timeInKey_ = 0.0f;
    progress_ = -1.0f;
    finished_ = false;
    setFrameAnim(anim);
}

void VelFrameAnimController::setFrameAnim(VelFrameAnim* anim)
{
    if (anim != frameAnim_) {
        VelFrameAnim* old = frameAnim_;
        // The new animation is retained before the old one is released.
        frameAnim_ = velRetain(anim);
        velRelease(old);
        firstKeyIndex_ = 0;
        lastKeyIndex_ = 0;
    }
    if (!frameAnim_)
        return;
    finished_ = false;
    firstKeyIndex_ = 0;
    const uint32_t count = frameAnim_->keyCount();
    // The range is reset to every key; an empty animation gives 0..0.
    lastKeyIndex_ = count ? count - 1 : 0;
    if (flags_ & FlagBackward)
        moveToBackwardStart();
    else
        moveToForwardStart();
}

void VelFrameAnimController::play()
{
    finished_ = false;
    // Direction and position stay; the pending mark makes the next update answer ResultStarted.
    flags_ = uint8_t((flags_ & ~FlagStopped) | FlagStartPending);
}

void VelFrameAnimController::playForward()
{
    finished_ = false;
    flags_ = uint8_t((flags_ & ~(FlagStopped | FlagBackward)) | FlagStartPending);
}

void VelFrameAnimController::playBackward()
{
    finished_ = false;
    flags_ = uint8_t((flags_ & ~FlagStopped) | FlagBackward | FlagStartPending);
}

void VelFrameAnimController::stopAtStart()
{
    flags_ |= FlagStopped;
    finished_ = false;
    // The start of backward play is the last key at its full time on the last loop, so stopping
    // there leaves the position where a backward run begins.
    if (flags_ & FlagBackward)
        moveToBackwardStart();
    else
        moveToForwardStart();
}

void VelFrameAnimController::stopAtEnd()
{
    flags_ |= FlagStopped;
    finished_ = false;
    if (flags_ & FlagBackward)
        moveToForwardStart();
    else
        moveToBackwardStart();
}

void VelFrameAnimController::rewind()
{
    finished_ = false;
    currentLoop_ = 0;
    currentKeyIndex_ = firstKeyIndex_;
    timeInKey_ = 0.0f;
    // -1 means progress is not tracked, so it is only reset while tracking.
    if (progress_ >= 0.0f)
        progress_ = 0.0f;
}

void VelFrameAnimController::rewindToEnd()
{
    finished_ = false;
    if (!frameAnim_) {
        currentKeyIndex_ = firstKeyIndex_;
        currentLoop_ = 0;
        timeInKey_ = 0.0f;
        return;
    }
    currentKeyIndex_ = lastKeyIndex_;
    timeInKey_ = playedTime(currentKeyIndex_);
    // Example: numLoops 3 puts the controller on loop 2, the last counted one.
    currentLoop_ = numLoops_ ? numLoops_ - 1 : 0;
}

int VelFrameAnimController::hasPlayedAllLoops() const
{
    if (finished_)
        return 1;
    // Stopped alone is not enough: the loop count must also have reached a counted numLoops.
    return (flags_ & FlagStopped) && numLoops_ != 0 && currentLoop_ >= numLoops_ ? 1 : 0;
}

void VelFrameAnimController::setNumLoops(uint32_t n)
{
    if (n == numLoops_)
        return;
    numLoops_ = n;
    if (n == 0)
        currentLoop_ = 0;
    else if (n <= currentLoop_)
        currentLoop_ = n - 1;
}

void VelFrameAnimController::setEndless()
{
    if (numLoops_ != 0) {
        numLoops_ = 0;
        currentLoop_ = 0;
    }
}

void VelFrameAnimController::endAfterCurrentLoop()
{
    // Example: on loop 2 numLoops becomes 3, so the current pass ends the play. If currentLoop + 1
    // wraps to 0, the controller turns endless and the count restarts.
    numLoops_ = currentLoop_ + 1;
    if (numLoops_ == 0)
        currentLoop_ = 0;
}

int8_t VelFrameAnimController::setFirstKeyIndex(uint32_t i)
{
    // The range must stay non-empty, and the current key is pulled inside it.
    if (i > lastKeyIndex_)
        return -1;
    firstKeyIndex_ = i;
    if (currentKeyIndex_ < i) {
        currentKeyIndex_ = i;
        if (progress_ >= 0.0f)
            progress_ = 0.0f;
    }
    return 0;
}

int8_t VelFrameAnimController::setLastKeyIndex(uint32_t i)
{
    if (i < firstKeyIndex_)
        return -1;
    lastKeyIndex_ = i;
    if (currentKeyIndex_ > i) {
        currentKeyIndex_ = i;
        if (progress_ >= 0.0f)
            progress_ = 1.0f;
    }
    return 0;
}

uint32_t VelFrameAnimController::nextKeyIndex() const
{
    // The index wraps within the range: for 2..5, forward from 5 gives 2 and backward from 2 gives
    // 5.
    if (flags_ & FlagBackward)
        return currentKeyIndex_ > firstKeyIndex_ ? currentKeyIndex_ - 1 : lastKeyIndex_;
    return currentKeyIndex_ < lastKeyIndex_ ? currentKeyIndex_ + 1 : firstKeyIndex_;
}

float VelFrameAnimController::playedTime(uint32_t i) const
{
    const float t = keyTimeAt(i);
    return t > 0.0f ? t : 0.0f;
}

void VelFrameAnimController::moveToForwardStart()
{
    currentLoop_ = 0;
    timeInKey_ = 0.0f;
    currentKeyIndex_ = firstKeyIndex_;
    if (progress_ >= 0.0f)
        progress_ = 0.0f;
}

void VelFrameAnimController::moveToBackwardStart()
{
    if (!frameAnim_) {
        currentLoop_ = 0;
        currentKeyIndex_ = firstKeyIndex_;
        timeInKey_ = 0.0f;
        return;
    }
    currentKeyIndex_ = lastKeyIndex_;
    timeInKey_ = playedTime(currentKeyIndex_);
    currentLoop_ = numLoops_ ? numLoops_ - 1 : 0;
}

void VelFrameAnimController::finishForward()
{
    flags_ |= FlagStopped;
    finished_ = true;
    currentKeyIndex_ = lastKeyIndex_;
    timeInKey_ = playedTime(currentKeyIndex_);
    // numLoops is not 0 here, since update finishes only counted loops.
    currentLoop_ = numLoops_ - 1;
}

void VelFrameAnimController::finishBackward()
{
    flags_ |= FlagStopped;
    finished_ = true;
    currentLoop_ = 0;
    currentKeyIndex_ = firstKeyIndex_;
    timeInKey_ = 0.0f;
    if (progress_ >= 0.0f)
        progress_ = 0.0f;
}

int8_t VelFrameAnimController::update(float dt)
{
    // While stopped or without an animation no time accumulates and nothing is reported.
    if ((flags_ & FlagStopped) || !frameAnim_)
        return ResultNone;
    int8_t result = ResultRunning;
    if (flags_ & FlagStartPending) {
        flags_ &= uint8_t(~FlagStartPending);
        result = ResultStarted;
    }
    timeInKey_ += dt;
    float keyTime = playedTime(currentKeyIndex_);
    // Keys of time 0, or a step so large that subtracting a key's time
    // changes nothing, would keep an endless animation here for ever: a
    // whole pass that does not lower timeInKey ends this update.
    bool passSeen = false;
    float timeAtPassEnd = 0.0f;
    // Example: keys of time 100 and 50, timeInKey 30, dt 140 and one loop. timeInKey 170 drops to
    // 70 on key 1 (ResultNextKey), then to 20 at the last key. The loop count reaches 1 and
    // finishForward sets timeInKey to 50 and answers ResultFinished.
    while (timeInKey_ >= keyTime && !(flags_ & FlagStopped)) {
        timeInKey_ -= keyTime;
        const bool backward = (flags_ & FlagBackward) != 0;
        if (backward ? currentKeyIndex_ > firstKeyIndex_ : currentKeyIndex_ < lastKeyIndex_) {
            currentKeyIndex_ = backward ? currentKeyIndex_ - 1 : currentKeyIndex_ + 1;
            result = ResultNextKey;
            keyTime = playedTime(currentKeyIndex_);
            continue;
        }
        // The loop count rises only at an end of the range, and with ping-pong each turn counts as
        // one loop.
        if (numLoops_ != 0 && ++currentLoop_ >= numLoops_) {
            if (backward)
                finishBackward();
            else
                finishForward();
            result = ResultFinished;
        } else if (flags_ & FlagPingPong) {
            // The current key stays, so the end key is played again in the new direction.
            toggleBackward(&flags_);
            result = ResultTurned;
        } else {
            // A new pass jumps to the start of the direction; an endless one keeps currentLoop at
            // 0.
            currentKeyIndex_ = backward ? lastKeyIndex_ : firstKeyIndex_;
            if (numLoops_ == 0)
                currentLoop_ = 0;
            result = ResultNewPass;
        }
        keyTime = playedTime(currentKeyIndex_);
        if (passSeen && !(timeInKey_ < timeAtPassEnd))
            break;
        passSeen = true;
        // The leftover time after this pass end becomes the mark that the next pass must go below
        // to keep looping.
        timeAtPassEnd = timeInKey_;
    }
    if (progress_ >= 0.0f) {
        if (keyTime > 0.0f) {
            // Example: 20 into a key of time 50 gives progress 0.4.
            const double q = static_cast<double>(timeInKey_) / keyTime;
            progress_ = q < 0.0 ? 0.0f : static_cast<float>(q);
        } else {
            // A key of time 0 stands at its end forward, at its start backward.
            progress_ = (flags_ & FlagBackward) ? 0.0f : 1.0f;
        }
    }
    return result;
}

void VelFrameAnimController::dump() const
{
    std::printf("\n------------------- FRAME ANIM CONTROLLER INFO -------------------\n");
    if (frameAnim_)
        std::printf("frameAnim                : %d\n", static_cast<int>(frameAnim_->keyCount()));
    else
        std::printf("frameAnim                : NULL\n");
    std::printf("numLoops                 : %d\n", static_cast<int>(numLoops_));
    std::printf("currentLoop              : %d\n", static_cast<int>(currentLoop_));
    std::printf("-------------------------------------------------------\n\n");
}

/*
 * Moves a position between 0 and the duration and reports what each move did. setPosition ignores
 * an unchanged position and otherwise hands over to applyPosition, which wraps or bounces at the
 * ends, counts loops and keeps the fraction equal to position over duration. update and step turn
 * a time or a share of the duration into a target position in the current direction.
 */
#include "anim/VelProgress.h"

#include <cmath>

VelProgress::VelProgress(uint16_t loops, uint8_t flags, float duration)
    : duration_(duration), loops_(loops), flags_(flags)
{
}

// The base is default-constructed, and only the progress fields are copied.
VelProgress::VelProgress(const VelProgress& other) : VelObject()
{
    copyFrom(&other);
}

VelProgress::~VelProgress() = default;

void VelProgress::init(uint16_t loops, uint8_t flags, float duration)
{
    loops_ = loops;
    flags_ = flags;
    duration_ = duration;
    loopCounter_ = 0;
    position_ = 0.0f;
    fraction_ = 0.0f;
}

void VelProgress::setDuration(float duration)
{
    duration_ = duration;
}

float VelProgress::duration() const
{
    return duration_;
}

int8_t VelProgress::setPosition(float p)
{
    if (p == position_)
        return StateNone;
    return applyPosition(p);
}

int8_t VelProgress::update(float dt)
{
    if (isFinished() || dt == 0.0f || isPaused())
        return StateNone;
    // Reversed play subtracts dt, so the position runs toward 0.
    return setPosition(position_ + (flags_ & FlagReversed ? -dt : dt));
}

void VelProgress::reset()
{
    position_ = 0.0f;
    fraction_ = 0.0f;
}

void VelProgress::toEnd()
{
    position_ = duration();
    fraction_ = 1.0f;
}

int8_t VelProgress::setFraction(float f)
{
    return setPosition(duration() * f);
}

int8_t VelProgress::step(float delta)
{
    if (delta == 0.0f || isPaused())
        return StateNone;
    // For example, a duration of 4 and a delta of 0.25 move the position by 1.
    const float move = duration() * (flags_ & FlagReversed ? -delta : delta);
    return setPosition(move + position_);
}

void VelProgress::copyFrom(const VelProgress* source)
{
    if (!source)
        return;
    loopCounter_ = source->loopCounter_;
    position_ = source->position_;
    duration_ = source->duration();
    fraction_ = source->fraction_;
    loops_ = source->loops_;
    flags_ = source->flags_;
}

bool VelProgress::isFinished() const
{
    // An endless progress, or one with loops left, is never finished.
    if ((flags_ & FlagInfinite) || loopCounter_ < loops_)
        return false;
    if (position_ >= duration())
        return true;
    // A finish at the start end (reversed play, or ping-pong ending there)
    // leaves the position at 0 with the reversed flag set.
    return loopCounter_ > 0 && position_ <= 0.0f && (flags_ & FlagReversed);
}

int8_t VelProgress::setPaused(bool paused)
{
    const bool was = (flags_ & FlagPaused) != 0;
    if (was == paused)
        return 1;
    flags_ = paused ? uint8_t(flags_ | FlagPaused) : uint8_t(flags_ & ~FlagPaused);
    return 0;
}

void VelProgress::stopHere()
{
    // The position stays where it is, so it now equals the duration and isAtEnd holds.
    setDuration(position_);
    fraction_ = 1.0f;
}

void VelProgress::finish()
{
    // The endless flag is cleared so that isFinished can report the finish.
    clearInfinite();
    position_ = duration();
    fraction_ = 1.0f;
    loopCounter_ = loops_;
}

int8_t VelProgress::updaterState(int8_t code)
{
    if (code == -1 || code == 0)
        return code;
    return code == StateFinished ? 2 : 1;
}

int8_t VelProgress::applyPosition(float p)
{
    const float d = duration();
    const bool infinite = (flags_ & FlagInfinite) != 0;
    // A zero duration cannot hold a position, so every move jumps to the end and counts one loop
    // unless the progress is endless.
    if (d == 0.0f) {
        toEnd();
        if (infinite)
            return StateRunning;
        ++loopCounter_;
        return loopCounter_ >= loops_ ? StateFinished : StateRunning;
    }
    if (p >= d) {
        if (!infinite && ++loopCounter_ >= loops_) {
            toEnd();
            return StateFinished;
        }
        // Worked case with duration 2, three loops, counter 0 and p 5: the counter becomes 1 and r
        // is 1. Ping-pong toggles the direction and places the position at 1 (fraction 0.5) on the
        // way back, while wrapping places it at 1 going on.
        const float r = std::fmod(p, d);
        if (flags_ & FlagPingPong) {
            toggleReversed(&flags_);
            position_ = d - r;
            fraction_ = position_ / d;
            return StateBounced;
        }
        position_ = r;
        fraction_ = r / d;
        return StateWrapped;
    }
    if (p < 0.0f) {
        if (!infinite && ++loopCounter_ >= loops_) {
            reset();
            return StateFinished;
        }
        // fmod keeps the sign of p, hence the fabs. With duration 2 and p -0.5, r is 0.5, so
        // ping-pong lands on 0.5 and wrapping lands on 1.5 (fraction 0.75).
        const float r = std::fabs(std::fmod(p, d));
        if (flags_ & FlagPingPong) {
            toggleReversed(&flags_);
            position_ = r;
            fraction_ = position_ / d;
            return StateBounced;
        }
        position_ = d - r;
        fraction_ = position_ / d;
        return StateWrapped;
    }
    position_ = p;
    fraction_ = p / d;
    return StateRunning;
}

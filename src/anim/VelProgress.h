// The clock of every animated value: a position running from 0 to a
// duration, moved by time steps, with loop counting, ping-pong or
// wrap-around at the ends, a reversed direction, pausing and an endless
// mode. Transitions own one; path locators derive from it, so everything
// that needs the duration, the position setter or the end positions goes
// through the virtual operations.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelProgress : public VelObject {
public:
    enum Flags : uint8_t {
        FlagPingPong = 1,
        FlagReversed = 2,
        FlagPaused = 4,
        FlagInfinite = 8,
        FlagIgnorePause = 16,
    };
    // Results of the moving operations.
    enum State : int8_t {
        StateNone = 0,
        StateRunning = 1,
        StateBounced = 4,
        StateWrapped = 5,
        StateFinished = 6,
    };

    VelProgress() = default;
    VelProgress(uint16_t loops, uint8_t flags, float duration);
    // Copies the fields as copyFrom does; nothing is replayed, so a copy
    // of a progress standing on an end counts no crossing of its own.
    VelProgress(const VelProgress& other);
    ~VelProgress() override;

    // Sets the three values and zeroes the counter, position and fraction.
    void init(uint16_t loops, uint8_t flags, float duration);

    // Stores the duration; the fraction is not recomputed.
    virtual void setDuration(float duration);
    virtual float duration() const;
    // 0 when p equals the position exactly; else the code of the move.
    virtual int8_t setPosition(float p);
    // The object's message-driven update stays callable beside the timed one.
    using VelObject::update;
    virtual int8_t update(float dt);
    // Position and fraction 0; the loop counter stays.
    virtual void reset();
    // Position at the duration, fraction 1.
    virtual void toEnd();
    virtual int8_t setFraction(float f);
    // Like update, delta a share of the duration, without the finished test.
    virtual int8_t step(float delta);
    virtual void copyFrom(const VelProgress* source);

    float position() const { return position_; }
    float fraction() const { return fraction_; }
    float remaining() const { return duration() - position_; }
    bool isAtEnd() const { return position_ >= duration(); }
    // The last loop ended at the far end, or at the start while reversed.
    bool isFinished() const;
    uint16_t loops() const { return loops_; }
    void setLoops(uint16_t loops) { loops_ = loops; }
    uint16_t loopCounter() const { return loopCounter_; }
    void setLoopCounter(uint16_t counter) { loopCounter_ = counter; }
    uint8_t flags() const { return flags_; }

    void setPingPong() { flags_ |= FlagPingPong; }
    void clearPingPong() { flags_ &= uint8_t(~FlagPingPong); }
    int isPingPong() const { return flags_ & FlagPingPong ? 1 : 0; }
    int isReversed() const { return flags_ & FlagReversed ? 1 : 0; }
    void playReversed() { flags_ = uint8_t((flags_ | FlagReversed) & ~FlagPaused); }
    void clearReversedAndPaused() { flags_ &= uint8_t(~(FlagReversed | FlagPaused)); }
    // 0 when the flag changed, 1 when it already had that value.
    int8_t setPaused(bool paused);
    int8_t pause() { return setPaused(true); }
    int8_t resume() { return setPaused(false); }
    bool isPaused() const { return (flags_ & FlagPaused) && !(flags_ & FlagIgnorePause); }
    void setInfinite() { flags_ |= FlagInfinite; }
    void clearInfinite() { flags_ &= uint8_t(~FlagInfinite); }
    int isInfinite() const { return flags_ & FlagInfinite ? 1 : 0; }
    // The name the scene and demo code use.
    int isEndless() const { return isInfinite(); }

    // The current place becomes the end.
    void stopHere();
    // Jumps to the far end with every loop counted; no end hook is called.
    void finish();

    static float direction(uint8_t flags) { return flags & FlagReversed ? -1.0f : 1.0f; }
    static void toggleReversed(uint8_t* flags)
    {
        if (flags)
            *flags ^= FlagReversed;
    }
    // -1 and 0 stay, 6 becomes 2 (finished), anything else 1 (running).
    static int8_t updaterState(int8_t code);

protected:
    // The move to a position that differs from the current one.
    int8_t applyPosition(float p);

private:
    float duration_ = 1.0f;
    float position_ = 0.0f;
    float fraction_ = 0.0f;
    uint16_t loopCounter_ = 0;
    uint16_t loops_ = 1;
    uint8_t flags_ = 0;
};

// Plays a frame animation: walks its keys forward or backward, each for
// the key's time, loops a number of times (0 = endless), optionally turns
// at the ends (ping-pong), and reports at each update what happened. The
// frame-anim updaters own one and read its position.
#pragma once

#include <cstdint>

#include "anim/VelFrameAnim.h"
#include "core/VelObject.h"

class VelFrameAnimController : public VelObject {
public:
    enum Flags : uint8_t {
        FlagBackward = 1,
        FlagStopped = 2,
        FlagPingPong = 4,
        FlagStartPending = 8,
    };
    // Results of update; the last event of an update wins.
    enum Result : int8_t {
        ResultNone = 0,
        ResultRunning = 1,
        ResultStarted = 2,
        ResultNextKey = 3,
        ResultTurned = 4,
        ResultNewPass = 5,
        ResultFinished = 6,
    };

    VelFrameAnimController() = default;
    explicit VelFrameAnimController(VelFrameAnim* anim) { setFrameAnim(anim); }
    ~VelFrameAnimController() override;

    // Every default, without releasing anything, then setFrameAnim.
    void init(VelFrameAnim* anim);
    // Retains the animation and moves to the start of the play direction.
    void setFrameAnim(VelFrameAnim* anim);
    void clearFrameAnim() { setFrameAnim(nullptr); }
    VelFrameAnim* frameAnim() const { return frameAnim_; }
    uint32_t keyCount() const { return frameAnim_ ? frameAnim_->keyCount() : 0; }

    void play();
    void playForward();
    void playBackward();
    void stop() { flags_ |= FlagStopped; }
    void stopAtStart();
    void stopAtEnd();
    void rewind();
    void rewindToEnd();
    int isStopped() const { return flags_ & FlagStopped ? 1 : 0; }
    int isBackward() const { return flags_ & FlagBackward ? 1 : 0; }
    int isPingPong() const { return flags_ & FlagPingPong ? 1 : 0; }
    void setPingPong() { flags_ |= FlagPingPong; }
    void clearPingPong() { flags_ &= uint8_t(~FlagPingPong); }
    uint8_t flags() const { return flags_; }
    static void toggleBackward(uint8_t* flags)
    {
        if (flags)
            *flags ^= FlagBackward;
    }
    // 1 from a finish of the last pass until the controller is rewound,
    // moved or played again; also when stopped with every loop counted.
    int hasPlayedAllLoops() const;
    void enableProgress()
    {
        if (progress_ < 0.0f)
            progress_ = 0.0f;
    }
    void disableProgress() { progress_ = -1.0f; }

    uint32_t numLoops() const { return numLoops_; }
    uint32_t currentLoop() const { return currentLoop_; }
    void setNumLoops(uint32_t n);
    // The names the scene and demo code use.
    uint32_t loops() const { return numLoops(); }
    void setLoops(uint32_t n) { setNumLoops(n); }
    void setEndless();
    bool isEndless() const { return numLoops_ == 0; }
    void endAfterCurrentLoop();
    // -1 when the index lies beyond the other bound; else 0.
    int8_t setFirstKeyIndex(uint32_t i);
    int8_t setLastKeyIndex(uint32_t i);
    uint32_t firstKeyIndex() const { return firstKeyIndex_; }
    uint32_t lastKeyIndex() const { return lastKeyIndex_; }
    uint32_t currentKeyIndex() const { return currentKeyIndex_; }
    void setCurrentKeyIndex(uint32_t i) { currentKeyIndex_ = i; }
    uint32_t nextKeyIndex() const;

    VelFrameAnimKey* currentKey() const { return keyAt(currentKeyIndex_); }
    VelFrameAnimKey* nextKey() const { return keyAt(nextKeyIndex()); }
    uint32_t currentFrameId() const { return frameIdAt(currentKeyIndex_); }
    const float* currentFloatValues() const { return floatValuesAt(currentKeyIndex_); }
    float currentFloatValueAt(uint16_t j) const { return floatValueAt(currentKeyIndex_, j); }
    float currentFloatValue() const { return frameAnim_ ? frameAnim_->firstFloatAt(currentKeyIndex_) : 0.0f; }
    const uint8_t* currentUint8Values() const { return uint8ValuesAt(currentKeyIndex_); }
    uint8_t currentUint8ValueAt(uint16_t j) const { return uint8ValueAt(currentKeyIndex_, j); }
    uint8_t currentUint8Value() const { return frameAnim_ ? frameAnim_->firstUint8At(currentKeyIndex_) : 0; }
    const int32_t* currentInt32Values() const { return int32ValuesAt(currentKeyIndex_); }
    int32_t currentInt32ValueAt(uint16_t j) const { return int32ValueAt(currentKeyIndex_, j); }
    int32_t currentInt32Value() const { return frameAnim_ ? frameAnim_->firstInt32At(currentKeyIndex_) : 0; }
    float currentKeyTime() const { return keyTimeAt(currentKeyIndex_); }
    uint8_t currentInterpolation() const { return interpolationAt(currentKeyIndex_); }

    VelFrameAnimKey* keyAt(uint32_t i) const { return frameAnim_ ? frameAnim_->keyAt(i) : nullptr; }
    uint32_t frameIdAt(uint32_t i) const { return frameAnim_ ? frameAnim_->frameIdAt(i) : 0; }
    const float* floatValuesAt(uint32_t i) const { return frameAnim_ ? frameAnim_->floatValuesAt(i) : nullptr; }
    float floatValueAt(uint32_t i, uint16_t j) const { return frameAnim_ ? frameAnim_->floatValueAt(i, j) : 0.0f; }
    const uint8_t* uint8ValuesAt(uint32_t i) const { return frameAnim_ ? frameAnim_->uint8ValuesAt(i) : nullptr; }
    uint8_t uint8ValueAt(uint32_t i, uint16_t j) const { return frameAnim_ ? frameAnim_->uint8ValueAt(i, j) : 0; }
    const int32_t* int32ValuesAt(uint32_t i) const { return frameAnim_ ? frameAnim_->int32ValuesAt(i) : nullptr; }
    int32_t int32ValueAt(uint32_t i, uint16_t j) const { return frameAnim_ ? frameAnim_->int32ValueAt(i, j) : 0; }
    float keyTimeAt(uint32_t i) const { return frameAnim_ ? frameAnim_->keyTimeAt(i) : 0.0f; }
    uint8_t interpolationAt(uint32_t i) const { return frameAnim_ ? frameAnim_->keyInterpolationAt(i) : 0; }

    float timeInKey() const { return timeInKey_; }
    // timeInKey over the key's time; -1 while not tracked.
    float progress() const { return progress_; }

    int8_t update(float dt);
    using VelObject::update;

    void dump() const;

private:
    // A key's time as played: negative times count as 0.
    float playedTime(uint32_t i) const;
    void moveToForwardStart();
    void moveToBackwardStart();
    void finishForward();
    void finishBackward();

    VelFrameAnim* frameAnim_ = nullptr;
    uint32_t numLoops_ = 1;
    uint32_t currentLoop_ = 0;
    uint32_t currentKeyIndex_ = 0;
    uint32_t firstKeyIndex_ = 0;
    uint32_t lastKeyIndex_ = 0;
    uint8_t flags_ = FlagStartPending;
    float timeInKey_ = 0.0f;
    float progress_ = -1.0f;
    bool finished_ = false;
};

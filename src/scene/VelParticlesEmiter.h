// Feeds particles into the pool it is attached to: the pool adds what is
// owed each step to the accumulator, and emit() turns whole units into
// new particles with random velocities within the pool's spread. The pool
// knows its emitters weakly; an emitter keeps its pool alive.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"
#include "math/VelPoint.h"

class VelParticlesPool;
struct VelParticle;

// The base direction an emitter keeps while the pool asks for a locked
// direction, and the time since it was last drawn.
struct VelParticlesLockedDirection {
    VelPoint3F direction;
    float timer = 0.0f;
};

class VelParticlesEmiter : public VelObject {
public:
    enum Flags : uint8_t {
        FlagPaused = 1,  // the other bits belong to the user
    };
    // Message code: a one-byte value, non-zero pauses, zero resumes.
    static constexpr uint32_t kCodePause = 41;

    VelParticlesEmiter() = default;
    VelParticlesEmiter(uint8_t flags, float rate) : rate_(rate), flags_(flags) {}
    // Releases the pool.
    ~VelParticlesEmiter() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    virtual int32_t kind() const { return 0; }
    // Places a new particle; the base puts it at the origin.
    virtual void initParticle(VelParticle* particle);
    virtual bool isRunning() const { return !(flags_ & FlagPaused); }

    // Leaves the current pool's emitter list (releasing it), then joins p
    // (retained) once. The same pool again changes nothing. Returns p.
    VelParticlesPool* setPool(VelParticlesPool* p);
    VelParticlesPool* pool() const { return pool_; }

    // 1 when less than one particle is owed; 0 when every owed particle was
    // made; -1 when the pool ran out of free records (the rest is dropped).
    // A non-finite accumulator is dropped and makes nothing.
    int8_t emit(float dt);

    void setAccumulator(float value) { accumulator_ = value; }
    void addToAccumulator(float value) { accumulator_ += value; }
    float accumulator() const { return accumulator_; }
    void setRate(float rate) { rate_ = rate; }
    float rate() const { return rate_; }

    void pause() { flags_ |= FlagPaused; }
    void resume() { flags_ &= uint8_t(~FlagPaused); }
    void setFlags(uint8_t mask) { flags_ |= mask; }
    void clearFlags(uint8_t mask) { flags_ &= uint8_t(~mask); }
    // True when every bit of the mask is set.
    bool testFlags(uint8_t mask) const { return (flags_ & mask) == mask; }
    uint8_t flags() const { return flags_; }

    bool hasLockedDirection() const { return lockedDirection_ != nullptr; }
    const VelParticlesLockedDirection* lockedDirection() const { return lockedDirection_.get(); }
    void ensureLockedDirection();
    void freeLockedDirection() { lockedDirection_.reset(); }

private:
    // One random component per free axis of the pool's locked axis.
    void randomVector(VelPoint3F* out, float spread, int8_t lockedAxis) const;

    VelParticlesPool* pool_ = nullptr;
    float accumulator_ = 0.0f;
    float rate_ = 1.0f;
    std::unique_ptr<VelParticlesLockedDirection> lockedDirection_;
    uint8_t flags_ = 0;
};

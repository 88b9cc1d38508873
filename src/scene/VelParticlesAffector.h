// A force a particle pool applies to every live particle in each step.
// The base adds nothing; subclasses add their own acceleration.
#pragma once

#include <cstdint>

#include "core/VelObject.h"
#include "math/VelPoint.h"

class VelParticlesAffector : public VelObject {
public:
    enum Flags : uint8_t {
        FlagDisabled = 1,
        FlagUser = 2,  // the owner's own mark; the engine never reads it
    };

    virtual int32_t kind() const { return 0; }
    // Adds this affector's acceleration to force.
    virtual void apply(VelPoint3F* force) { (void)force; }

    void enable() { flags_ &= uint8_t(~FlagDisabled); }
    void disable() { flags_ |= FlagDisabled; }
    bool isEnabled() const { return !(flags_ & FlagDisabled); }
    void clearFlags() { flags_ = 0; }
    void setUserFlag() { flags_ |= FlagUser; }
    void clearUserFlag() { flags_ &= uint8_t(~FlagUser); }
    bool userFlag() const { return flags_ & FlagUser; }
    uint8_t flags() const { return flags_; }

private:
    uint8_t flags_ = 0;
};

// A constant acceleration in one direction (gravity, wind) for every live
// particle of the pool that holds it.
#pragma once

#include "scene/VelParticlesAffector.h"

class VelParticlesAffectorDirectional : public VelParticlesAffector {
public:
    VelParticlesAffectorDirectional() = default;
    // Null gives no acceleration.
    explicit VelParticlesAffectorDirectional(const VelPoint3F* direction) { setDirection(direction); }
    explicit VelParticlesAffectorDirectional(const VelPoint3F& direction) : direction_(direction) {}

    int32_t kind() const override { return 1; }
    void apply(VelPoint3F* force) override;

    // Null gives no acceleration.
    void setDirection(const VelPoint3F* direction);
    const VelPoint3F& direction() const { return direction_; }

private:
    VelPoint3F direction_;
};

// An emitter that starts every particle at one point, optionally adding a
// fixed initial velocity. Its position answers the shared position codes,
// so position updaters can move it.
#pragma once

#include <memory>

#include "scene/VelParticlesEmiter.h"

class VelParticlesEmiterPoint : public VelParticlesEmiter {
public:
    VelParticlesEmiterPoint() = default;
    VelParticlesEmiterPoint(uint8_t flags, float rate) : VelParticlesEmiter(flags, rate) {}

    // Code 41 as the base; then 2 and 20 (VelPoint2F: x, y), 3 and 21
    // (VelPoint3F), 17, 18, 19 (one float: x, y, z).
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int32_t kind() const override { return 1; }
    // Adds the initial velocity, then places the particle at the position.
    void initParticle(VelParticle* particle) override;

    void setPosition(const VelPoint3F* p)
    {
        if (p)
            position_ = *p;
    }
    void setPosition(float x, float y, float z) { position_.set(x, y, z); }
    void setX(float x) { position_.setX(x); }
    void setY(float y) { position_.setY(y); }
    void setZ(float z) { position_.setZ(z); }
    const VelPoint3F& position() const { return position_; }

    // Copies v (the velocity is created on first use); null removes it.
    void setVelocity(const VelPoint3F* v);
    void setVelocity(const VelPoint3F& v) { setVelocity(&v); }
    // Null when there is none.
    VelPoint3F* velocity() const { return velocity_.get(); }
    // Origin, no initial velocity.
    void reset();

private:
    VelPoint3F position_;
    std::unique_ptr<VelPoint3F> velocity_;
};

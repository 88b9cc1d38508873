/*
 * An emitter that places each new particle at a stored point, which message codes or the setters
 * can move. Its optional extra velocity is added on top of the random velocity emit gives.
 */
#include "scene/VelParticlesEmiterPoint.h"

#include <new>

#include "scene/VelParticle.h"

namespace {

// The shared position codes of 3-D objects.
enum : uint32_t {
    kCodePositionXY = 2,
    kCodePosition = 3,
    kCodePositionX = 17,
    kCodePositionY = 18,
    kCodePositionZ = 19,
    kCodePositionXYAlt = 20,
    kCodePositionAlt = 21,
};

}  // namespace

void VelParticlesEmiterPoint::handleMessage(VelObject* sender, uint32_t code, uint32_t index,
                                            const void* value)
{
    // The base runs first, so code 41 still pauses or resumes this emitter as well.
    VelParticlesEmiter::handleMessage(sender, code, index, value);
    if (!value)
        return;
    switch (code) {
    case kCodePositionXY:
    case kCodePositionXYAlt: {
        // The 2-D codes set only x and y; z is kept.
        const auto* p = static_cast<const VelPoint2F*>(value);
        position_.setXY(p->x(), p->y());
        break;
    }
    case kCodePosition:
    case kCodePositionAlt:
        position_ = *static_cast<const VelPoint3F*>(value);
        break;
    case kCodePositionX:
        position_.setX(*static_cast<const float*>(value));
        break;
    case kCodePositionY:
        position_.setY(*static_cast<const float*>(value));
        break;
    case kCodePositionZ:
        position_.setZ(*static_cast<const float*>(value));
        break;
    default:
        break;
    }
}

void VelParticlesEmiterPoint::initParticle(VelParticle* particle)
{
    if (!particle)
        return;
    // emit has already set a random velocity, so this adds to it rather than replacing it.
    if (velocity_)
        particle->velocity.add(*velocity_);
    particle->position = position_;
}

void VelParticlesEmiterPoint::setVelocity(const VelPoint3F* v)
{
    if (!v) {
        velocity_.reset();
        return;
    }
    // If the nothrow allocation fails, the emitter is left with no initial velocity and the copy
    // is skipped.
    if (!velocity_)
        velocity_.reset(new (std::nothrow) VelPoint3F());
    if (velocity_)
        *velocity_ = *v;
}

void VelParticlesEmiterPoint::reset()
{
    position_.setZero();
    velocity_.reset();
}

/*
 * Turns the owed-particle accumulator into live particles taken from the pool the emitter is
 * attached to. setPool keeps the emitter registered with the pool and holds a reference to it.
 * emit reads the pool's spread, locked axis and locked-direction settings, claims free records,
 * and gives each one a random velocity before initParticle places it. Pause and resume arrive as
 * message code 41.
 */
#include "scene/VelParticlesEmiter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "math/VelRandomizer.h"
#include "scene/VelParticle.h"
#include "scene/VelParticlesPool.h"

VelParticlesEmiter::~VelParticlesEmiter()
{
    // This drops the reference setPool took; the emitter does not detach itself from the pool
    // here.
    velRelease(pool_);
}

void VelParticlesEmiter::handleMessage(VelObject*, uint32_t code, uint32_t, const void* value)
{
    if (code != kCodePause || !value)
        return;
    const bool pauseIt = *static_cast<const int8_t*>(value) != 0;
    // The state only changes when it differs from the request, so a repeated pause or resume does
    // nothing.
    if (pauseIt && isRunning())
        pause();
    else if (!pauseIt && !isRunning())
        resume();
}

void VelParticlesEmiter::initParticle(VelParticle* particle)
{
    if (particle)
        particle->position.setZero();
}

VelParticlesPool* VelParticlesEmiter::setPool(VelParticlesPool* p)
{
    // Returning early keeps the pool from being detached and released, which could free it, when
    // it is set again.
    if (p == pool_)
        return p;
    if (pool_) {
        // The pool is detached before it is released, because the pool's list is weak and must not
        // keep a pointer to this emitter.
        pool_->detachEmitter(this);
        velRelease(pool_);
        pool_ = nullptr;
    }
    if (p) {
        p->attachEmitter(this);
        pool_ = velRetain(p);
    }
    return p;
}

void VelParticlesEmiter::ensureLockedDirection()
{
    if (!lockedDirection_)
        lockedDirection_.reset(new (std::nothrow) VelParticlesLockedDirection());
}

void VelParticlesEmiter::randomVector(VelPoint3F* out, float spread, int8_t lockedAxis) const
{
    VelRandomizer* r = VelRandomizer::shared();
    // With no shared randomizer, every drawn component is 0.
    auto draw = [r, spread]() { return r ? r->nextFloatBetween(-spread, spread) : 0.0f; };
    // Axis 1 gives (a, 0, c). Any value other than 0, 1 or 2 draws all three components.
    const float a = lockedAxis == 0 ? 0.0f : draw();
    const float b = lockedAxis == 1 ? 0.0f : draw();
    const float c = lockedAxis == 2 ? 0.0f : draw();
    out->set(a, b, c);
}

int8_t VelParticlesEmiter::emit(float dt)
{
    // An infinite or NaN debt cannot be paid; dropping it keeps the
    // conversion below in range.
    if (!std::isfinite(accumulator_)) {
        accumulator_ = 0.0f;
        return 1;
    }
    if (accumulator_ < 1.0f || !pool_)
        return 1;
    float spread = pool_->spread();
    const int8_t axis = pool_->lockedPositionAxis();
    const VelParticlesLockParams* lock = pool_->lockedDirection();
    // While the pool locks direction, the base direction is redrawn with the pool's spread each
    // time the timer reaches lockTime. Each particle then varies around it with the lock's own,
    // usually smaller, spread.
    if (lock) {
        ensureLockedDirection();
        if (lockedDirection_) {
            lockedDirection_->timer += dt;
            if (lockedDirection_->timer >= lock->lockTime) {
                lockedDirection_->timer = 0.0f;
                randomVector(&lockedDirection_->direction, spread, axis);
            }
        }
        spread = lock->spread;
    }
    // Never more than the pool can hold in one call.
    const double owed = std::min<double>(accumulator_, double(pool_->maxParticles()));
    const int32_t n = int32_t(owed);
    for (int32_t i = 0; i < n; ++i) {
        VelParticle* p = pool_->findFreeParticle();
        if (!p) {
            // Running out of free records drops the whole remaining debt, so it does not build up
            // while the pool is full.
            accumulator_ = 0.0f;
            return -1;
        }
        accumulator_ -= 1.0f;
        p->age = 0.0f;
        // The pool's live count is kept in step with each record claimed.
        pool_->addAlive(1);
        randomVector(&p->velocity, spread, axis);
        if (lock && lockedDirection_)
            p->velocity.add(lockedDirection_->direction);
        // This runs last, so a subclass can adjust the random velocity and set the position.
        initParticle(p);
    }
    return 0;
}

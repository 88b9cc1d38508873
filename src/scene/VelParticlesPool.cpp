/*
 * Keeps a pool's particle records, emitters, affectors, frame table and texture, and advances them
 * over time. update gathers frame time until a step period is full. ageParticles then moves and
 * kills live records, and emitParticles lets each running emitter add to its accumulator and emit.
 * maxParticles_ always equals the length of records_, or 0 when none are allocated. Emitters are
 * held through referenced weak-reference blocks, affectors and the texture through retain and
 * release, and layers are owned outright.
 */
#include "scene/VelParticlesPool.h"

#include <algorithm>
#include <limits>
#include <new>

#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "scene/VelParticlesAffector.h"
#include "scene/VelParticlesEmiter.h"
#include "scene/VelParticlesSystem.h"

VelParticlesPool::VelParticlesPool()
{
    init(300, 1, true);
}

VelParticlesPool::VelParticlesPool(bool registerIt)
{
    init(300, 1, registerIt);
}

VelParticlesPool::VelParticlesPool(int32_t maxParticles, uint8_t layers, bool registerIt)
{
    init(maxParticles, layers, registerIt);
}

void VelParticlesPool::init(int32_t maxParticles, uint8_t layers, bool registerIt)
{
    // Registration comes first, so a pool built with registerIt is listed even when a layer or the
    // records cannot be allocated.
    if (registerIt)
        registerPool();
    if (layers >= 1)
        createLayer(0);
    if (layers >= 2)
        createLayer(1);
    countLayers();
    // Records are allocated last; a failed allocation leaves maxParticles_ at 0, and update then
    // returns without stepping.
    setMaxParticles(maxParticles);
}

VelParticlesPool::~VelParticlesPool()
{
    // Unregistering first takes the pool out of the system's list before its layers, emitter
    // references, affectors and texture are let go.
    unregisterPool();
    layers_[0].reset();
    layers_[1].reset();
    for (VelWeakRef* block : emitters_)
        VelWeakRef::drop(block);
    removeAllAffectors();
    releaseTexture();
}

int32_t VelParticlesPool::registerPool()
{
    return VelParticlesSystem::registerPool(this);
}

void VelParticlesPool::unregisterPool()
{
    VelParticlesSystem::unregisterPool(this);
}

bool VelParticlesPool::isRegistered() const
{
    return VelParticlesSystem::isRegistered(this);
}

void VelParticlesPool::resetToDefaults()
{
    // clear runs while records_ and maxParticles_ still describe the old array, because it walks
    // maxParticles_ records; it also pauses every emitter.
    clear(true);
    records_.reset();
    maxParticles_ = 0;
    liveCount_ = 0;
    nextFree_ = 0;
    // Read before sortingType_ is reset: only a pool that was sorted has to mark the shared sort
    // scratch.
    const bool wasSorted = sortingType_ != SortNone;
    state_ = StateStopped;
    behaviour_ = 0;
    layers_[0].reset();
    layers_[1].reset();
    layerCount_ = 0;
    lifeTime_ = 3.0f;
    createCount_ = 1;
    sortingType_ = SortNone;
    shapeType_ = ShapeBillboard;
    particlesPerSecond_ = 10.0f;
    // Goes through setUpdateFreq so stepPeriod_ follows the frequency (25 Hz gives 0.04 s).
    setUpdateFreq(25);
    lockedAxis_ = -1;
    spread_ = 1.0f;
    timeAccumulator_ = 0.0;
    freeFrames();
    releaseTexture();
    clearLockedDirection();
    if (wasSorted)
        VelParticlesSystem::markScratchDirty();
}

void VelParticlesPool::handleMessage(VelObject*, uint32_t code, uint32_t, const void* value)
{
    if (code != kCodeStop || !value)
        return;
    // A non-zero byte stops only a running pool, so a paused one stays paused; a zero byte starts
    // a stopped or paused pool.
    if (*static_cast<const int8_t*>(value) != 0) {
        if (state_ == StateRunning)
            state_ = StateStopped;
    } else if (state_ != StateRunning) {
        state_ = StateRunning;
    }
}

int8_t VelParticlesPool::setMaxParticles(int32_t n)
{
    if (n < 0 || n > kMaxRecords)
        return -1;
    // n == 0 with no array counts as unchanged too, so setMaxParticles(0) on an empty pool returns
    // 1.
    if (n == maxParticles_ && (records_ || n == 0))
        return 1;
    // Every existing particle is dropped, and the ring search restarts at record 0.
    records_.reset();
    maxParticles_ = 0;
    liveCount_ = 0;
    nextFree_ = 0;
    int8_t result = 0;
    if (n > 0) {
        records_.reset(new (std::nothrow) VelParticle[size_t(n)]);
        if (records_)
            maxParticles_ = n;
        else
            result = -2;
    }
    if (sortingType_ != SortNone)
        VelParticlesSystem::markScratchDirty();
    return result;
}

VelParticle* VelParticlesPool::findFreeParticle()
{
    if (maxParticles_ <= 0)
        return nullptr;
    for (int32_t k = 0; k < maxParticles_; ++k) {
        // Ring order from nextFree_: with 300 records and nextFree_ 299, records 299, 0, 1 and so
        // on are tried; taking 299 makes the next search start at 0.
        const int32_t i = (nextFree_ + k) % maxParticles_;
        if (!records_[i].isAlive()) {
            nextFree_ = (i + 1) % maxParticles_;
            return &records_[i];
        }
    }
    return nullptr;
}

void VelParticlesPool::clear(bool stopEmitters)
{
    for (int32_t i = 0; i < maxParticles_; ++i)
        records_[i].kill();
    liveCount_ = 0;
    if (!stopEmitters)
        return;
    for (size_t i = 0; i < emitters_.size(); ++i) {
        if (VelParticlesEmiter* e = emitterAt(i)) {
            // Zeroing the accumulator keeps a resumed emitter from emitting particles owed from
            // before the clear.
            e->setAccumulator(0.0f);
            e->pause();
        }
    }
}

void VelParticlesPool::attachEmitter(VelParticlesEmiter* emitter)
{
    if (!emitter)
        return;
    for (VelWeakRef* block : emitters_)
        if (block && block->object == emitter)
            return;
    // The entry holds the emitter's weak-reference block with a reference taken on it; an emitter
    // without a block is not attached.
    if (VelWeakRef* block = emitter->weakRef())
        emitters_.push_back(VelWeakRef::take(block));
}

void VelParticlesPool::detachEmitter(VelParticlesEmiter* emitter)
{
    for (auto it = emitters_.begin(); it != emitters_.end(); ++it) {
        if (*it && (*it)->object == emitter) {
            // Drops the reference taken in attachEmitter; the loop returns right after erase, so
            // the iterator is not reused.
            VelWeakRef::drop(*it);
            emitters_.erase(it);
            return;
        }
    }
}

VelParticlesEmiter* VelParticlesPool::emitterAt(size_t i) const
{
    if (i >= emitters_.size() || !emitters_[i])
        return nullptr;
    return static_cast<VelParticlesEmiter*>(emitters_[i]->object);
}

void VelParticlesPool::addAffector(VelParticlesAffector* a)
{
    if (!a || std::find(affectors_.begin(), affectors_.end(), a) != affectors_.end())
        return;
    // Each affector is retained once, on its first add; null and duplicates are ignored.
    affectors_.push_back(velRetain(a));
}

void VelParticlesPool::removeAffector(VelParticlesAffector* a)
{
    auto it = std::find(affectors_.begin(), affectors_.end(), a);
    if (!a || it == affectors_.end())
        return;
    affectors_.erase(it);
    velRelease(a);
}

void VelParticlesPool::removeAffectorAt(uint32_t index)
{
    if (index < affectors_.size())
        removeAffector(affectors_[index]);
}

void VelParticlesPool::removeAllAffectors()
{
    std::vector<VelParticlesAffector*> held;
    // Swapping empties affectors_ before any release runs.
    held.swap(affectors_);
    for (VelParticlesAffector* a : held)
        velRelease(a);
}

void VelParticlesPool::setUpdateFreq(uint16_t hz)
{
    updateFreq_ = hz;
    // 0 Hz: a period that never ends, so the pool never steps.
    stepPeriod_ = hz ? 1.0f / float(hz) : std::numeric_limits<float>::infinity();
}

void VelParticlesPool::setSortingType(uint8_t t)
{
    // Only a change between unsorted and sorted marks the scratch; switching between two sort
    // types does not.
    if ((t == SortNone) != (sortingType_ == SortNone))
        VelParticlesSystem::markScratchDirty();
    sortingType_ = t;
}

int8_t VelParticlesPool::setLifeTime(bool respaceKeys, float seconds)
{
    // No check on seconds here; setLifeTimeChecked refuses zero, negative and NaN values.
    lifeTime_ = seconds;
    for (auto& layer : layers_) {
        if (!layer)
            continue;
        if (respaceKeys) {
            const int8_t r = layer->respaceKeys();
            // A failing layer returns at once, with lifeTime_ already changed and any later layer
            // not yet respaced.
            if (r < 0)
                return r;
        } else {
            layer->removeKeysAfter(seconds);
        }
    }
    return 0;
}

int8_t VelParticlesPool::setLifeTimeChecked(bool respaceKeys, float seconds)
{
    // A negated comparison, so NaN is refused along with zero and negatives.
    if (!(seconds > 0.0f))
        return -1;
    if (seconds == lifeTime_)
        return 1;
    return setLifeTime(respaceKeys, seconds);
}

void VelParticlesPool::setLockedDirection(float spread, float lockTime)
{
    if (lockParams_) {
        lockParams_->spread = spread;
        lockParams_->lockTime = lockTime;
    } else {
        lockParams_.reset(new (std::nothrow) VelParticlesLockParams());
        if (!lockParams_)
            return;
        lockParams_->spread = spread > 0.0f ? spread : 0.0f;
        lockParams_->lockTime = lockTime > 0.0f ? lockTime : 0.0f;
    }
    // Each live emitter sets up its locked direction once parameters exist; nothing is asked when
    // allocation fails.
    for (size_t i = 0; i < emitters_.size(); ++i)
        if (VelParticlesEmiter* e = emitterAt(i))
            e->ensureLockedDirection();
}

void VelParticlesPool::clearLockedDirection()
{
    lockParams_.reset();
    for (size_t i = 0; i < emitters_.size(); ++i)
        if (VelParticlesEmiter* e = emitterAt(i))
            e->freeLockedDirection();
}

int8_t VelParticlesPool::setTextureFramesMatrix(uint16_t columns, uint16_t rows)
{
    // Computed in 32 bits so a grid such as 65535 by 2 does not wrap before the check.
    const uint32_t total = uint32_t(columns) * uint32_t(rows);
    // The frame count is 16 bits: a larger grid would wrap it.
    if (total == 0 || total > UINT16_MAX)
        return -1;
    if (allocFrames(uint16_t(total)) < 0)
        return -3;
    for (uint16_t r = 0; r < rows; ++r) {
        for (uint16_t c = 0; c < columns; ++c) {
            // setFrameTexCoords flips v: with 4 columns and 2 rows, frame 5 (row 1, column 1) gets
            // u 0.25 to 0.5 and v 0 to 0.5.
            setFrameTexCoords(uint16_t(r * columns + c), float(r + 1) / float(rows), float(r) / float(rows),
                              float(c) / float(columns), float(c + 1) / float(columns));
        }
    }
    // The grid is recorded only after every frame is written.
    frameMatrix_.set(columns, rows);
    return 0;
}

int8_t VelParticlesPool::allocFrames(uint16_t n)
{
    if (n == frameCount_ && (frames_ || n == 0))
        return 1;
    // freeFrames also resets frameMatrix_ to 1 by 1.
    freeFrames();
    if (n == 0)
        return 0;
    frames_.reset(new (std::nothrow) VelParticlesFrame[n]);
    if (!frames_)
        return -1;
    frameCount_ = n;
    return 0;
}

int8_t VelParticlesPool::setFrameTexCoords(uint16_t frame, float top, float bottom, float left, float right)
{
    if (frame >= frameCount_)
        return -1;
    VelPoint2F* c = frames_[frame].corners;
    // Corners 0 to 3 are left top, right top, right bottom, left bottom, with v taken as 1 minus
    // top or bottom.
    c[0].set(left, 1.0f - top);
    c[1].set(right, 1.0f - top);
    c[2].set(right, 1.0f - bottom);
    c[3].set(left, 1.0f - bottom);
    return 0;
}

void VelParticlesPool::freeFrames()
{
    frames_.reset();
    frameCount_ = 0;
    frameMatrix_.set(uint16_t(1), uint16_t(1));
}

void VelParticlesPool::setTexture(VelTexture* texture)
{
    if (texture == texture_)
        return;
    velRetain(texture);
    releaseTexture();
    texture_ = texture;
}

void VelParticlesPool::releaseTexture()
{
    velRelease(texture_);
    texture_ = nullptr;
}

int8_t VelParticlesPool::loadTexture(const char* path)
{
    if (!path)
        return -1;
    // The old texture is released first, so a failed load leaves the pool without one.
    releaseTexture();
    VelTexture* loaded = nullptr;
    if (fileExists(path) && ::loadTexture(path, &loaded) >= 0) {
        texture_ = loaded;
        return 0;
    }
    velRelease(loaded);
    loaded = nullptr;
    // Falls back to the file-name part of path under data/textures/ in the data directory, also
    // when the first file did not exist.
    const std::string shared = joinPath({dataDirectory, "data/textures/", fileNameOfPath(path)});
    if (::loadTexture(shared.c_str(), &loaded) >= 0) {
        texture_ = loaded;
        return 1;
    }
    velRelease(loaded);
    return -2;
}

int8_t VelParticlesPool::createLayer(uint8_t index)
{
    if (index > 1)
        return -1;
    // Replaces any layer already at index, deleting the old one with its keys.
    std::unique_ptr<VelParticlesLayer> layer(new (std::nothrow) VelParticlesLayer(this));
    if (!layer)
        return -1;
    layers_[index] = std::move(layer);
    countLayers();
    return 0;
}

void VelParticlesPool::countLayers()
{
    layerCount_ = uint8_t((layers_[0] ? 1 : 0) + (layers_[1] ? 1 : 0));
}

int VelParticlesPool::update(VelObject*, double dt)
{
    if (maxParticles_ <= 0)
        return 1;
    timeAccumulator_ += dt;
    // At the 25 Hz default, frames of 0.016 s gather 0.016, 0.032, then 0.048, which steps once
    // with 0.048 s.
    if (timeAccumulator_ < double(stepPeriod_))
        return 1;
    const double stepTime = timeAccumulator_;
    // All the gathered time goes into one step; no remainder is carried over.
    timeAccumulator_ = 0.0;
    if (state_ == StateStopped) {
        if ((behaviour_ & BehaviourAutoStart) && !emitters_.empty()) {
            state_ = StateRunning;
        } else {
            // A stopped pool still ages its live particles so they finish their lives, but emits
            // nothing; a paused pool below does neither.
            if (liveCount_ > 0)
                ageParticles(stepTime);
            return 1;
        }
    } else if (state_ != StateRunning) {
        return 1;
    }
    if (liveCount_ > 0)
        ageParticles(stepTime);
    // Emitters get the step time for their accumulators and the last frame's dt for their own
    // update and emission.
    emitParticles(stepTime, dt);
    // emitters_.empty() counts entries, dead ones included.
    if ((behaviour_ & BehaviourAutoStop) && emitters_.empty() && liveCount_ <= 0)
        state_ = StateStopped;
    return 1;
}

void VelParticlesPool::ageParticles(double stepTime)
{
    VelPoint3F force;
    bool anyForce = false;
    // Every enabled affector is applied to the same force point, which is then scaled by the step
    // time into a velocity change.
    for (VelParticlesAffector* a : affectors_) {
        if (a->isEnabled()) {
            a->apply(&force);
            anyForce = true;
        }
    }
    if (anyForce)
        force.scale(float(stepTime));
    const float t = float(stepTime);
    for (int32_t i = 0; i < maxParticles_; ++i) {
        VelParticle& p = records_[i];
        if (!p.isAlive())
            continue;
        p.age += t;
        // A particle whose age reaches lifeTime_ is killed before it moves.
        if (p.age >= lifeTime_) {
            p.kill();
            --liveCount_;
            continue;
        }
        // Velocity changes before the move: velocity (0, 1, 0), force (0, -10, 0) and a 0.04 s
        // step give velocity (0, 0.6, 0) and a move of 0.024.
        if (anyForce)
            p.velocity.add(force);
        VelPoint3F move = p.velocity;
        move.scale(t);
        p.position.add(move);
    }
}

void VelParticlesPool::emitParticles(double stepTime, double dt)
{
    for (size_t i = 0; i < emitters_.size(); ++i) {
        VelParticlesEmiter* e = emitterAt(i);
        if (!e || e->update(this, dt) != 1 || !e->isRunning())
            continue;
        // Rate 1, 10 particles per second, a 0.048 s step and createCount 1 add 0.48.
        e->addToAccumulator(float(double(e->rate()) * double(particlesPerSecond_) * stepTime * double(createCount_)));
        // A result of -1 ends emission for the remaining emitters this step.
        if (e->emit(float(dt)) == -1)
            break;
    }
}

/*
 * Keeps the registry's state at file level (the instance pointer, the pool list and one sort
 * scratch), so the static methods work with or without an instance. update resizes the scratch
 * when it is marked and then steps each pool in list order. drawAll draws each pool and then
 * resets the GL state. The scratch holds two parallel arrays, float keys and record indices.
 * resizeScratch sizes it for the largest pool whose sorting type is not 0; ensureScratch can only
 * grow it.
 */
#include "scene/VelParticlesSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <new>

#include "scene/VelParticlesPool.h"

namespace {

// The newest constructor sets this pointer; after that system is destroyed, instance() returns
// null.
VelParticlesSystem* particlesSystem = nullptr;
// Pools are never static objects, so this list outlives every pool.
std::vector<VelParticlesPool*> particlePools;

// keys and indices always have the same length, size; count is how many entries are in use, as set
// through setScratchCount; dirty asks the next update to resize.
struct SortScratch {
    std::unique_ptr<float[]> keys;
    std::unique_ptr<uint32_t[]> indices;
    int32_t size = 0;
    int32_t count = 0;
    bool dirty = false;

    void reset()
    {
        keys.reset();
        indices.reset();
        size = 0;
        count = 0;
        dirty = false;
    }
    // Old contents and count are dropped before allocating, so no data survives a resize. n <= 0
    // leaves an empty scratch and returns true. If either allocation fails, both arrays are freed
    // and size stays 0, so scratchKeys and scratchIndices return null.
    bool allocate(int32_t n)
    {
        keys.reset();
        indices.reset();
        size = 0;
        count = 0;
        if (n <= 0)
            return true;
        keys.reset(new (std::nothrow) float[size_t(n)]);
        indices.reset(new (std::nothrow) uint32_t[size_t(n)]);
        if (!keys || !indices) {
            keys.reset();
            indices.reset();
            return false;
        }
        size = n;
        return true;
    }
};
SortScratch particleSortScratch;

}  // namespace

VelParticlesSystem::VelParticlesSystem()
{
    particlesSystem = this;
    particleSortScratch.reset();
}

VelParticlesSystem::~VelParticlesSystem()
{
    if (particlesSystem != this)
        return;
    particleSortScratch.reset();
    particlesSystem = nullptr;
}

VelParticlesSystem* VelParticlesSystem::instance()
{
    return particlesSystem;
}

int32_t VelParticlesSystem::update(VelObject* sender, double dt)
{
    // Resizing comes before the pool updates, so every pool sees the new size in the same frame.
    if (particleSortScratch.dirty)
        resizeScratch();
    // Index loop: a pool's update must not invalidate the walk.
    for (size_t i = 0; i < particlePools.size(); ++i)
        particlePools[i]->update(sender, dt);
    return 1;
}

void VelParticlesSystem::drawAll()
{
    for (size_t i = 0; i < particlePools.size(); ++i)
        particlePools[i]->draw();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

int32_t VelParticlesSystem::registerPool(VelParticlesPool* pool)
{
    if (!pool || isRegistered(pool))
        return 0;
    particlePools.push_back(pool);
    return 1;
}

void VelParticlesSystem::unregisterPool(VelParticlesPool* pool)
{
    auto it = std::find(particlePools.begin(), particlePools.end(), pool);
    if (it != particlePools.end())
        particlePools.erase(it);
}

bool VelParticlesSystem::isRegistered(const VelParticlesPool* pool)
{
    return std::find(particlePools.begin(), particlePools.end(), pool) != particlePools.end();
}

const std::vector<VelParticlesPool*>& VelParticlesSystem::pools()
{
    return particlePools;
}

void VelParticlesSystem::markScratchDirty()
{
    particleSortScratch.dirty = true;
}

bool VelParticlesSystem::isScratchDirty()
{
    return particleSortScratch.dirty;
}

// Example: sorted pools with 200 and 500 particles and an unsorted pool with 1000 give 500
// entries. The arrays are reallocated only when that figure changes, which includes shrinking to 0
// when no pool sorts. The mark is cleared even when allocation fails.
void VelParticlesSystem::resizeScratch()
{
    int32_t largest = 0;
    for (const VelParticlesPool* pool : particlePools)
        if (pool->sortingType() != 0)
            largest = std::max(largest, pool->maxParticles());
    if (largest != particleSortScratch.size)
        particleSortScratch.allocate(largest);
    particleSortScratch.dirty = false;
}

// Only grows: a smaller request keeps the current arrays, their contents and count, while a larger
// one reallocates and resets count to 0.
bool VelParticlesSystem::ensureScratch(int32_t n)
{
    if (n <= particleSortScratch.size)
        return true;
    return particleSortScratch.allocate(n);
}

int32_t VelParticlesSystem::scratchSize()
{
    return particleSortScratch.size;
}

float* VelParticlesSystem::scratchKeys()
{
    return particleSortScratch.keys.get();
}

uint32_t* VelParticlesSystem::scratchIndices()
{
    return particleSortScratch.indices.get();
}

void VelParticlesSystem::setScratchCount(int32_t n)
{
    particleSortScratch.count = n;
}

int32_t VelParticlesSystem::scratchCount()
{
    return particleSortScratch.count;
}

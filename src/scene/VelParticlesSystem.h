// The process-wide registry of particle pools: it steps every registered
// pool once per frame, draws them all after the scene, and owns the sort
// scratch that sorted pools share while drawing, sized for the largest.
#pragma once

#include <cstdint>
#include <vector>

class VelObject;
class VelParticlesPool;

class VelParticlesSystem {
public:
    // Becomes the instance; the scratch starts empty.
    VelParticlesSystem();
    // Clears the instance and the scratch only when this is the instance,
    // so deleting an older system leaves a newer one working.
    virtual ~VelParticlesSystem();

    VelParticlesSystem(const VelParticlesSystem&) = delete;
    VelParticlesSystem& operator=(const VelParticlesSystem&) = delete;

    static VelParticlesSystem* instance();

    // Resizes the scratch when marked, then updates every pool. Always 1.
    virtual int32_t update(VelObject* sender, double dt);
    // Draws every pool, then resets the colour and texture-coordinate
    // arrays (off), the depth test (on) and depth writes (on).
    static void drawAll();

    // The pool list, in registration order; pools are not retained.
    // registerPool: 1 when appended, 0 when already present.
    static int32_t registerPool(VelParticlesPool* pool);
    static void unregisterPool(VelParticlesPool* pool);
    static bool isRegistered(const VelParticlesPool* pool);
    static const std::vector<VelParticlesPool*>& pools();

    // The sort scratch: keys and record indices.
    static void markScratchDirty();
    static bool isScratchDirty();
    // Sizes the scratch for the largest sorted pool, clears the mark.
    static void resizeScratch();
    // Makes the scratch hold at least n entries (for a draw that comes
    // before the next update). False without memory.
    static bool ensureScratch(int32_t n);
    static int32_t scratchSize();
    static float* scratchKeys();
    static uint32_t* scratchIndices();
    static void setScratchCount(int32_t n);
    static int32_t scratchCount();
};

// Pseudo-random numbers from the one process-wide generator. Constructing
// or reseeding any randomizer restarts the shared sequence, so parts that
// seed with a fixed value repeat their effects exactly from run to run.
#pragma once

#include <cstdint>

#include "core/VelObject.h"
#include "math/VelRange.h"

class VelRandomizer : public VelObject {
public:
    // Seeds with the current calendar time in seconds.
    VelRandomizer();
    explicit VelRandomizer(uint32_t seed);

    void reseedFromTime();
    void setSeed(uint32_t seed);
    uint32_t seed() const { return seed_; }

    // 0 to 2147483646.
    int32_t nextRaw();
    // [0, 1).
    float nextFloat();
    float nextFloatUpTo(float max);
    float nextFloatBetween(float min, float max);
    float nextFloatInRange(const VelRange1F* range);
    // [0, n).
    int32_t nextInt(int32_t n);
    // [min, max).
    int32_t nextIntBetween(int32_t min, int32_t max);
    int32_t nextIntInRange(const VelRange1I* range);

    // Replaces the shared randomizer (the old one is released) with a new
    // one seeded with `seed` when `create` is set, else with nothing.
    static void initShared(bool create, uint32_t seed);
    // Retains `r` and releases the previous shared randomizer.
    static void setShared(VelRandomizer* r);
    static VelRandomizer* shared();
    static void releaseShared();

    // Where the one sequence stands, so that work that must leave no trace
    // can put it back.
    static uint32_t sequenceState();
    static void restoreSequenceState(uint32_t state);

private:
    uint32_t seed_ = 0;
};

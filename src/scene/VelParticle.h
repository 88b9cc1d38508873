// One particle record of a pool: its age, world position and velocity.
// A negative age marks a free record.
#pragma once

#include "math/VelPoint.h"

struct VelParticle {
    float age = -1.0f;
    VelPoint3F position;
    VelPoint3F velocity;

    bool isAlive() const { return age >= 0.0f; }
    void kill() { age = -1.0f; }
    void resetAge() { age = 0.0f; }
    // Free, at rest at the origin.
    void reset()
    {
        age = -1.0f;
        position.setZero();
        velocity.setZero();
    }
    // Null is ignored.
    void copyFrom(const VelParticle* other)
    {
        if (other)
            *this = *other;
    }
};

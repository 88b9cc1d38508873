// The block shared by every weak holder of one object: it outlives the
// object so holders can see that it is gone.
#pragma once

#include <cstdint>

class VelObject;

struct VelWeakRef {
    int32_t count = 1;            // holders, the object itself counting as one
    VelObject* object = nullptr;  // null once the object is destroyed

    // Drops one holder; frees the block when none is left. Null is a no-op.
    static void drop(VelWeakRef* block);
    // Adds one holder. Null is a no-op; returns the block.
    static VelWeakRef* take(VelWeakRef* block);
};

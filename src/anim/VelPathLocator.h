// A place on a path as a progress: the position is a distance along the
// path and the duration the path's length. The concrete locators hold
// their path and the segment that contains the position.
#pragma once

#include <cstdint>

#include "anim/VelPath.h"
#include "anim/VelProgress.h"

class VelPathLocator : public VelProgress {
public:
    VelPathLocator() = default;
    VelPathLocator(uint16_t loops, uint8_t flags) : VelProgress(loops, flags, 0.0f) {}
    VelPathLocator(const VelPathLocator&) = delete;
    VelPathLocator& operator=(const VelPathLocator&) = delete;

    virtual bool isPathLocator() const { return false; }
    // -1: this locator takes no path.
    virtual int32_t setPath(VelPath*) { return -1; }
};

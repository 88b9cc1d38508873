// One tagged point of a time line: fired once when the line's clock
// reaches its time, notifying its own listener (held weakly).
#pragma once

#include <cstdint>

#include "core/VelWeak.h"

struct VelTimePoint {
    VelTimePoint() = default;
    VelTimePoint(uint32_t tag, double time) : tag(tag), time(time) {}

    // Tag and time, sharing the source's listener; null does nothing.
    void copyFrom(const VelTimePoint* source)
    {
        if (!source)
            return;
        tag = source->tag;
        time = source->time;
        listener = source->listener;
    }
    void set(uint32_t newTag, VelObject* newListener, double newTime)
    {
        tag = newTag;
        listener.set(newListener);
        time = newTime;
    }

    uint32_t tag = 0;
    double time = 0.0;
    VelWeak<VelObject> listener;
};

// Base of the recorders that build paths from pointer input: the enabled,
// drawing, keep-strokes and distance-filter flags and the squared minimum
// distance between recorded points (0 until set).
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelPathCreator : public VelObject {
public:
    enum Flags : uint8_t {
        FlagEnabled = 1,
        FlagDrawing = 2,
        FlagKeepStrokes = 4,
        FlagDistanceFilter = 8,
    };

    VelPathCreator() = default;
    explicit VelPathCreator(uint8_t flags) : flags_(flags) {}

    uint8_t flags() const { return flags_; }
    // Replaces every bit at once and always returns 0, unlike enable or disable, which touch one
    // bit only.
    int32_t setFlags(uint8_t flags)
    {
        flags_ = flags;
        return 0;
    }
    void enable() { setBit(FlagEnabled, true); }
    void disable() { setBit(FlagEnabled, false); }
    bool isEnabled() const { return flags_ & FlagEnabled; }
    bool isDrawing() const { return flags_ & FlagDrawing; }
    void setKeepStrokes() { setBit(FlagKeepStrokes, true); }
    void clearKeepStrokes() { setBit(FlagKeepStrokes, false); }
    bool keepsStrokes() const { return flags_ & FlagKeepStrokes; }
    void setDistanceFilter() { setBit(FlagDistanceFilter, true); }
    void clearDistanceFilter() { setBit(FlagDistanceFilter, false); }
    bool usesDistanceFilter() const { return flags_ & FlagDistanceFilter; }

    // Stores d * d.
    void setMinDistance(float d) { minDistanceSquared_ = d * d; }
    // Only the square is kept, so a negative distance stores the same value as its magnitude; for
    // example -3 and 3 both give 9.
    float minDistanceSquared() const { return minDistanceSquared_; }

protected:
    // Writes only when the bit differs from on. For example, flags 5 with bit 4 and on false gives
    // 1.
    void setBit(uint8_t bit, bool on)
    {
        if (bool(flags_ & bit) != on)
            flags_ = on ? uint8_t(flags_ | bit) : uint8_t(flags_ & ~bit);
    }

    // Bits from Flags. The default constructor leaves them all clear, so a creator starts disabled
    // and not drawing.
    uint8_t flags_ = 0;
    float minDistanceSquared_ = 0.0f;
};

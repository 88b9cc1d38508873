// Abstract base of the engine's text objects. Answers what kind of units
// it holds and whether it keeps line ranges, so callers can choose the
// right operations without knowing the concrete class.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelString : public VelObject {
public:
    // 255 for the base, 1 for 16-bit units.
    virtual uint8_t characterKind() const { return 255; }
    virtual uint8_t isSplit() const { return 0; }
};

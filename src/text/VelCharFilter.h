// Decides which 16-bit units a text may hold; edit fields and string
// filtering use it. The base accepts every unit; subclasses narrow it.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelCharFilter : public VelObject {
public:
    virtual bool accepts(uint16_t unit) const;
};

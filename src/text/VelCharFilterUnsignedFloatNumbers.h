// Lets through the units of an unsigned decimal number: digits and '.'.
// Judges one unit at a time, so several points may get through.
#pragma once

#include "text/VelCharFilter.h"

class VelCharFilterUnsignedFloatNumbers : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override;
};

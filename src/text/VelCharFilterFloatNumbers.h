// Lets through the units of a signed decimal number: digits, '-' and '.'.
// Judges one unit at a time, so the number itself may still be malformed.
#pragma once

#include "text/VelCharFilter.h"

class VelCharFilterFloatNumbers : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override;
};

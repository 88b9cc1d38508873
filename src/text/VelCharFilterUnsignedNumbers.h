// Lets through decimal digits only.
#pragma once

#include "text/VelCharFilter.h"

class VelCharFilterUnsignedNumbers : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override;
};

// Lets through the units of a signed whole number: digits and '-'. Judges
// one unit at a time, so a sign may land anywhere.
#pragma once

#include "text/VelCharFilter.h"

class VelCharFilterNumbers : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override;
};

// Lets through the units of an e-mail address: ASCII letters and digits,
// '@', '_', '-' and '.'. Judges one unit at a time, not the address.
#pragma once

#include "text/VelCharFilter.h"

class VelCharFilterEMailAddress : public VelCharFilter {
public:
    bool accepts(uint16_t unit) const override;
};

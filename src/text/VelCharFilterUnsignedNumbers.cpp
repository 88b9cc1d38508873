/*
 * Accepts only ASCII '0' to '9'; signs, points and other scripts fail.
 */
#include "text/VelCharFilterUnsignedNumbers.h"

bool VelCharFilterUnsignedNumbers::accepts(uint16_t unit) const
{
    return unit >= '0' && unit <= '9';
}

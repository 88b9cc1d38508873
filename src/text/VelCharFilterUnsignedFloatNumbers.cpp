/*
 * Accepts ASCII digits and '.'; a minus sign is refused outright.
 */
#include "text/VelCharFilterUnsignedFloatNumbers.h"

bool VelCharFilterUnsignedFloatNumbers::accepts(uint16_t unit) const
{
    return (unit >= '0' && unit <= '9') || unit == '.';
}

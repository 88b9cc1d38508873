/*
 * Accepts ASCII digits, '-' and '.', with no check on position or count.
 */
#include "text/VelCharFilterFloatNumbers.h"

bool VelCharFilterFloatNumbers::accepts(uint16_t unit) const
{
    return (unit >= '0' && unit <= '9') || unit == '-' || unit == '.';
}

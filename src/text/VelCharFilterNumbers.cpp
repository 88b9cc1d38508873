/*
 * Accepts ASCII digits and '-'; digits from other scripts are refused.
 */
#include "text/VelCharFilterNumbers.h"

bool VelCharFilterNumbers::accepts(uint16_t unit) const
{
    return (unit >= '0' && unit <= '9') || unit == '-';
}

/*
 * The base filter returns true for every unit, so a text using it is unrestricted.
 */
#include "text/VelCharFilter.h"

bool VelCharFilter::accepts(uint16_t) const
{
    return true;
}

/*
 * Tests each unit against ASCII letters, digits and four marks; anything else, non-ASCII included,
 * fails.
 */
#include "text/VelCharFilterEMailAddress.h"

bool VelCharFilterEMailAddress::accepts(uint16_t unit) const
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
           unit == '@' || unit == '_' || unit == '-' || unit == '.';
}

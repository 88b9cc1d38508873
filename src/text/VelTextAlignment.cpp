/*
 * Each selector walks its bits in a fixed priority and returns the first one set, so a mask
 * holding left and right (3) yields left (1).
 */
#include "text/VelTextAlignment.h"

#include <initializer_list>

uint8_t horizontalAlignment(uint32_t mask, uint8_t fallback)
{
    for (uint32_t bit : {VelAlignLeft, VelAlignCenter, VelAlignRight})
        if (mask & bit)
            return uint8_t(bit);
    return fallback;
}

uint8_t verticalAlignment(uint32_t mask, uint8_t fallback)
{
    for (uint32_t bit : {VelAlignTop, VelAlignBottom, VelAlignMiddle, VelAlignBaseline, VelAlignHalfBaseline})
        if (mask & bit)
            return uint8_t(bit);
    return fallback;
}

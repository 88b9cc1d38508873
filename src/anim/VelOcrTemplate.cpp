/*
 * Fills one recogniser template with its letter and a private copy of its cell pattern.
 */
#include "anim/VelOcrTemplate.h"

#include <cstring>
#include <new>

int32_t VelOcrTemplate::init(uint16_t letter, const char* pattern, uint16_t length)
{
    letter_ = letter;
    // length_ stays 0 until the buffer exists, so after a failed allocation the template reports
    // no cells.
    length_ = 0;
    pattern_.reset(new (std::nothrow) char[length]);
    if (!pattern_)
        return -1;
    if (pattern)
        std::memcpy(pattern_.get(), pattern, length);
    else
        std::memset(pattern_.get(), '0', length);
    length_ = length;
    return 0;
}

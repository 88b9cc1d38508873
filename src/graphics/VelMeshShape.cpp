/*
 * Manages a shape's name and its three point arrays; alloc keeps each count in step with its array
 * and leaves 0 when allocation fails.
 */
#include "graphics/VelMeshShape.h"

#include <new>

void VelMeshShape::setName(const char* text)
{
    if (!text || !text[0])
        id.reset();
    else if (id)
        id->setName(text);
    else
        id.reset(new (std::nothrow) VelId(text));
}

void VelMeshShape::destroy()
{
    id.reset();
    for (uint32_t part = 0; part < kPartCount; ++part)
        alloc(part, 0);
}

bool VelMeshShape::alloc(uint32_t part, uint32_t count)
{
    // A part out of range gives false; a count of 0 frees the array and gives true.
    if (part >= kPartCount)
        return false;
    arrays[part].reset(count ? new (std::nothrow) VelPoint3F[count] : nullptr);
    counts[part] = arrays[part] ? count : 0;
    return count == 0 || arrays[part];
}

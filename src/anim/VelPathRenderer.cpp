/*
 * Default renderer behaviour: no dimensions, kind 0, and flag bits changed and tested as whole
 * masks.
 */
#include "anim/VelPathRenderer.h"

VelPathRenderer::~VelPathRenderer() = default;

int32_t VelPathRenderer::numDimensions() const
{
    return 0;
}

int32_t VelPathRenderer::pathKind() const
{
    return 0;
}

bool VelPathRenderer::hasFlags(uint8_t mask) const
{
    // Example: flags 3 with mask 6 gives false, since bit 4 is clear.
    return (flags_ & mask) == mask;
}

void VelPathRenderer::setFlags(uint8_t mask)
{
    flags_ |= mask;
}

void VelPathRenderer::clearFlags(uint8_t mask)
{
    flags_ &= uint8_t(~mask);
}

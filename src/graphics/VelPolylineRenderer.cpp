/*
 * Default bodies: the kind is always the polyline kind, setPath refuses every path with -1, the
 * build steps do nothing and return 0, and both counts read back as stored.
 */
#include "graphics/VelPolylineRenderer.h"

VelPolylineRenderer::~VelPolylineRenderer() = default;

int32_t VelPolylineRenderer::pathKind() const
{
    return VelPath::KindPolyline;
}

int8_t VelPolylineRenderer::setPath(VelPath*)
{
    return -1;
}

int8_t VelPolylineRenderer::rebuildAll()
{
    return 0;
}

int8_t VelPolylineRenderer::update()
{
    return 0;
}

int8_t VelPolylineRenderer::build(uint32_t, uint32_t)
{
    return 0;
}

uint32_t VelPolylineRenderer::builtCount() const
{
    return builtCount_;
}

uint32_t VelPolylineRenderer::size() const
{
    return size_;
}

int8_t VelPolylineRenderer::resize(uint32_t)
{
    return 0;
}

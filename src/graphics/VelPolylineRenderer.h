// Base of the renderers that draw a polyline: how many of its points have
// vertices built and how many the vertex arrays have room for.
#pragma once

#include <cstdint>

#include "anim/VelPath.h"
#include "anim/VelPathRenderer.h"

class VelPolylineRenderer : public VelPathRenderer {
public:
    VelPolylineRenderer() = default;
    ~VelPolylineRenderer() override;

    int32_t pathKind() const override;
    // -1: this renderer takes no path.
    virtual int8_t setPath(VelPath* path);
    virtual int8_t rebuildAll();
    virtual int8_t update();
    using VelPathRenderer::update;
    virtual int8_t build(uint32_t first, uint32_t count);
    virtual uint32_t builtCount() const;
    virtual uint32_t size() const;
    virtual int8_t resize(uint32_t points);

protected:
    uint32_t builtCount_ = 0;
    uint32_t size_ = 0;
};

// Draws a 2-D polyline as a ribbon of constant width: a GL triangle strip
// with two vertices across each point, optionally with texture
// coordinates (u across, v the point index) and a colour per point. It
// follows a growing polyline by building only the new points.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/VelPolyline2F.h"
#include "graphics/VelPolylineRenderer.h"
#include "math/VelColor4F.h"
#include "math/VelPoint.h"

class VelPolyline2FStripRenderer : public VelPolylineRenderer {
public:
    enum Flags : uint8_t {
        FlagTextured = 1,
        FlagColored = 2,
    };

    VelPolyline2FStripRenderer() = default;
    explicit VelPolyline2FStripRenderer(VelPolyline2F* polyline);
    ~VelPolyline2FStripRenderer() override;

    // Back to the constructor's state (what was held is released), then
    // setPath.
    int8_t init(VelPolyline2F* polyline);

    int32_t numDimensions() const override;
    // Also (re)creates the texture coordinates (bit 1) or colours (bit 2)
    // of the built points, as build would set them.
    void setFlags(uint8_t mask) override;
    void clearFlags(uint8_t mask) override;
    // Null releases the polyline: 0. Not a 2-D polyline: -1. The one held:
    // 1. Otherwise held and built: 0.
    int8_t setPath(VelPath* path) override;
    // Everything again: build's result, or 1 without points.
    int8_t rebuildAll() override;
    // The points added since the last build: build's result; 2 nothing
    // new; 3 the polyline lost points; 1 without points.
    int8_t update() override;
    // Vertices of points first .. first + count - 1, and the point before
    // them re-placed across both its segments. 0; 1 without points; 2 for
    // nothing to build; -1 when the arrays cannot grow.
    int8_t build(uint32_t first, uint32_t count) override;
    // Room for points, the built ones kept. 0; 1 same size; 2 freed (0);
    // -1, -2 or -3 when the vertex, texture coordinate or colour array
    // cannot be allocated.
    int8_t resize(uint32_t points) override;

    virtual float width() const { return width_; }
    // Takes effect at the next build.
    virtual void setWidth(float width) { width_ = width; }
    virtual const VelColor4F* colour() const { return colour_.get(); }
    // A copy of c; null removes the own colour.
    virtual void setColor(const VelColor4F* c);
    // Both vertices of built point i take c: 0; -1 past the built points,
    // without colours or for null.
    virtual int32_t setPointColor(uint32_t i, const VelColor4F* c);
    virtual int32_t setPointColors(uint32_t first, uint32_t count, const VelColor4F* c);
    virtual void freeArrays();

    VelPolyline2F* polyline() const { return polyline_; }
    const VelPoint2F* vertices() const { return vertices_.get(); }
    const VelPoint2F* texCoords() const { return texCoords_.get(); }
    const float* colours() const { return colours_.get(); }

    // Leaves depth test and depth writes off and alpha blending on.
    void draw() const;

private:
    void releasePolyline();
    void fillTexCoords(uint32_t first, uint32_t end);
    void fillColours(uint32_t first, uint32_t end);

    float width_ = 1.0f;
    VelPolyline2F* polyline_ = nullptr;
    std::unique_ptr<VelColor4F> colour_;
    std::unique_ptr<VelPoint2F[]> vertices_;
    std::unique_ptr<VelPoint2F[]> texCoords_;
    std::unique_ptr<float[]> colours_;
};

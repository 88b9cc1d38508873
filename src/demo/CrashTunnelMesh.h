// The tunnel of the tunnel part: one mesh lofted through a chain of rings
// (read from the scene's "circle.N" objects or made procedurally), with
// texture coordinates around and along it and slowly turning colour bands.
// Drawing asks for the triangles through the overridden getters, which
// answer only the stretch in front of the camera; the part also asks it
// for the ring at a depth to aim emitters and find balls hitting the wall.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/VelMesh.h"
#include "math/VelPoint.h"

class VelScene3D;

struct CrashTunnelRing {
    VelPoint3F centre;
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    float brightness = 0.0f;
    // False while no ring object has given this record its values.
    bool filled = false;
};

class CrashTunnelMesh : public VelMesh {
public:
    // Rings from the scene's objects, then the build.
    explicit CrashTunnelMesh(VelScene3D* scene);
    // Procedural rings, then the build.
    CrashTunnelMesh(uint32_t rings, uint16_t segments, float spacing, float radius);

    VelPoint3I* triangles() override;
    uint32_t triangleCount() const override;

    void readRings(VelScene3D* scene);
    void makeRings(uint32_t rings, uint16_t segments, float spacing, float radius);
    // Geometry from the rings; the visible range becomes every triangle.
    // Without two rings or a valid segment count the mesh stays empty.
    void build();
    // Builds again when there are rings.
    void rebuild();

    // The ring at depth (-z of a world position); null outside the tunnel,
    // for a ring no object filled, or when the spacing is unusable.
    CrashTunnelRing* ringAt(float depth);
    // Narrows the drawn triangles to the rings from depth `from` over
    // `length`, clipped to the tunnel.
    void setVisibleRange(float from, float length);

    uint32_t ringCount() const { return ringCount_; }
    uint16_t segments() const { return segments_; }
    float spacing() const { return spacing_; }
    CrashTunnelRing* ring(uint32_t i) const { return rings_ && i < ringCount_ ? &rings_[i] : nullptr; }
    uint32_t visibleFirstTriangle() const { return visibleFirst_; }

private:
    bool spacingUsable() const;
    void clearGeometry();

    uint32_t ringCount_ = 0;
    uint16_t segments_ = 0;
    float spacing_ = 0.0f;
    std::unique_ptr<CrashTunnelRing[]> rings_;
    // The range as first triangle and count, so a rebuild that moves the
    // triangle array never leaves a stale pointer.
    uint32_t visibleFirst_ = 0;
    uint32_t visibleCount_ = 0;
};

// The point cloud of the credits part: every vertex of a retained source
// mesh becomes a small textured quad whose size and texture frame grow
// with its distance from a focus plane, so the cloud looks out of focus
// except near that plane. The quads are rewritten in place after every
// update of the carrying object, from the transform it captured.
#pragma once

#include <array>
#include <cstdint>

#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "math/VelPoint.h"

class VelGLMatrix4x4;
class VelRandomizer;

class CreditsRadialObjectMesh : public VelMesh {
public:
    static constexpr uint32_t kLevels = 16;

    // Retains the source (null gives an empty cloud).
    explicit CreditsRadialObjectMesh(VelMesh* source);

    // Appends count points inside the radius to the source's vertices.
    void addRandomPoints(VelRandomizer* rnd, int32_t count, float radius);
    // Moves every source point by up to amount on each axis.
    void jitterSource(VelRandomizer* rnd, float amount);
    // One quad (4 vertices, 2 triangles) per source point, and the corner
    // and texture tables of the 16 levels.
    void build(float size, float sizeStep);
    // Places the quads of the source points seen through m.
    void update(const VelGLMatrix4x4* m);
    using VelMesh::update;

    // The level of a point at z: 0 on the focus plane, 15 from 15/16 of the
    // blur distance on.
    uint32_t levelAt(float z) const;

    VelMesh* sourceMesh() const { return source_.get(); }
    void setFocus(float focus) { focus_ = focus; }
    float focus() const { return focus_; }
    void setBlurDistance(float distance) { blurDistance_ = distance; }
    float blurDistance() const { return blurDistance_; }
    void setShake(float shake) { shake_ = shake; }
    float shake() const { return shake_; }
    const VelPoint3F* corners(uint32_t level) const { return &cornerTable_[4 * (level % kLevels)]; }
    const VelPoint2F* textureCorners(uint32_t level) const { return &textureTable_[4 * (level % kLevels)]; }

private:
    VelRef<VelMesh> source_;
    std::array<VelPoint3F, 4 * kLevels> cornerTable_{};
    std::array<VelPoint2F, 4 * kLevels> textureTable_{};
    float focus_ = 0.0f;
    float blurDistance_ = 1.0f;
    float shake_ = 0.0f;
};

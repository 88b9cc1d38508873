// The pair of world-space spheres a 3-D object keeps for hit tests and
// culling: a collision sphere and a bounding sphere, each wanted by a flag
// and taken from the mesh's spheres moved by the object's transform. The
// pair owns both spheres; copies go through copyFrom.
#pragma once

#include <cstdint>
#include <memory>

#include "math/VelVolumes.h"

class VelGLMatrix4x4;
struct VelLine3F;

class VelCollisionSpheres {
public:
    // Bits 2-7 are the owner's and stay as they are in setFlags.
    enum Flags : uint8_t { WantsCollisionSphere = 1, WantsBoundingSphere = 2 };

    explicit VelCollisionSpheres(uint8_t flags = 0) : flags_(flags) {}
    // Empty, then copyFrom when other is not null.
    explicit VelCollisionSpheres(const VelCollisionSpheres* other);
    VelCollisionSpheres(const VelCollisionSpheres&) = delete;
    VelCollisionSpheres& operator=(const VelCollisionSpheres&) = delete;

    uint8_t flags() const { return flags_; }
    bool wantsCollisionSphere() const { return flags_ & WantsCollisionSphere; }
    bool wantsBoundingSphere() const { return flags_ & WantsBoundingSphere; }
    // Deletes a sphere that is no longer wanted.
    void setFlags(uint8_t bits);
    // May be null.
    VelSphereF* boundingSphere() const { return bounding_.get(); }
    VelSphereF* collisionSphere() const { return collision_.get(); }
    void clearBoundingSphere() { bounding_.reset(); }
    void clearCollisionSphere() { collision_.reset(); }

    // Each wanted sphere follows the mesh's sphere (null: the mesh has
    // none, and the pair's is deleted): radius times scale, centre moved by
    // the transform as a point, or copied without one.
    void update(const VelSphereF* meshCollisionSphere, const VelSphereF* meshBoundingSphere,
                const VelGLMatrix4x4* transform, float scale);

    // The bounding sphere when present, else the collision sphere.
    VelSphereF* activeSphere() const;

    // Matches the other pair's spheres and flags; null clears both and the
    // flags.
    void copyFrom(const VelCollisionSpheres* other);

    // On the active spheres; false without them or for null.
    bool intersects(const VelCollisionSpheres* other) const;
    bool intersectsSphere(const VelSphereF* sphere) const;
    bool intersectsLine(const VelLine3F* line) const;
    bool intersectsSegment(const VelLine3F* line) const;
    bool containsPoint(const VelPoint3F* p) const;

private:
    std::unique_ptr<VelSphereF> bounding_;
    std::unique_ptr<VelSphereF> collision_;
    uint8_t flags_ = 0;
};

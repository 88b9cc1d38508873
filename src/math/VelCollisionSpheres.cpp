/*
 * Keeps an object's collision and bounding spheres in step with its mesh and answers hit tests on
 * them. setFlags decides which spheres are kept, update rebuilds the kept ones from the mesh
 * spheres through follow, and copyFrom duplicates another pair through match. Every test here runs
 * on activeSphere, so once a bounding sphere exists these tests skip the collision sphere.
 */
#include "math/VelCollisionSpheres.h"

#include <new>

#include "math/VelGLMatrix4x4.h"

namespace {

// Rebuilds own from source: a null source deletes own, a failed allocation leaves it null, and an
// existing sphere is reused rather than reallocated.
void follow(std::unique_ptr<VelSphereF>& own, const VelSphereF* source,
            const VelGLMatrix4x4* transform, float scale)
{
    if (!source) {
        own.reset();
        return;
    }
    if (!own)
        own.reset(new (std::nothrow) VelSphereF());
    if (!own)
        return;
    own->setRadius(source->radius() * scale);
    own->setCenter(transform ? transform->transformPoint(source->center()) : *source->center());
}

// Makes own a copy of source, reusing an existing sphere's storage; a null source deletes it.
void match(std::unique_ptr<VelSphereF>& own, const VelSphereF* source)
{
    if (!source)
        own.reset();
    else if (own)
        own->set(source);
    else
        own.reset(new (std::nothrow) VelSphereF(source));
}

}  // namespace

VelCollisionSpheres::VelCollisionSpheres(const VelCollisionSpheres* other)
{
    if (other)
        copyFrom(other);
}

void VelCollisionSpheres::setFlags(uint8_t bits)
{
    // The low two bits come from bits and the rest of flags_ is kept, with any higher bits of bits
    // ORed in: flags_ 0x07 with bits 0x02 gives 0x06, which drops the collision sphere.
    flags_ = uint8_t(bits | (flags_ & 0xFC));
    if (!(flags_ & WantsCollisionSphere))
        collision_.reset();
    if (!(flags_ & WantsBoundingSphere))
        bounding_.reset();
}

void VelCollisionSpheres::update(const VelSphereF* meshCollisionSphere,
                                 const VelSphereF* meshBoundingSphere,
                                 const VelGLMatrix4x4* transform, float scale)
{
    if (flags_ & WantsCollisionSphere)
        follow(collision_, meshCollisionSphere, transform, scale);
    if (flags_ & WantsBoundingSphere)
        follow(bounding_, meshBoundingSphere, transform, scale);
}

VelSphereF* VelCollisionSpheres::activeSphere() const
{
    return bounding_ ? bounding_.get() : collision_.get();
}

void VelCollisionSpheres::copyFrom(const VelCollisionSpheres* other)
{
    // A self-copy would only re-set each sphere from itself.
    if (other == this)
        return;
    if (!other) {
        bounding_.reset();
        collision_.reset();
        flags_ = 0;
        return;
    }
    match(bounding_, other->bounding_.get());
    match(collision_, other->collision_.get());
    flags_ = other->flags_;
}

bool VelCollisionSpheres::intersects(const VelCollisionSpheres* other) const
{
    const VelSphereF* mine = activeSphere();
    return mine && other && mine->intersectsSphere(other->activeSphere());
}

bool VelCollisionSpheres::intersectsSphere(const VelSphereF* sphere) const
{
    const VelSphereF* mine = activeSphere();
    return mine && mine->intersectsSphere(sphere);
}

bool VelCollisionSpheres::intersectsLine(const VelLine3F* line) const
{
    const VelSphereF* mine = activeSphere();
    return mine && mine->intersectsLine(line);
}

bool VelCollisionSpheres::intersectsSegment(const VelLine3F* line) const
{
    const VelSphereF* mine = activeSphere();
    return mine && mine->intersectsSegment(line);
}

bool VelCollisionSpheres::containsPoint(const VelPoint3F* p) const
{
    const VelSphereF* mine = activeSphere();
    return mine && mine->containsPoint(p);
}

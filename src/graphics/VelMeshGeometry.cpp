// VelMesh: geometry queries over the virtual getters, and the check of the
// invariants every reader of the arrays relies on.
#include "graphics/VelMesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/VelPropertyMap.h"
#include "core/VelPropertyValue.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelFace3F.h"
#include "math/VelVolumes.h"

namespace {

// Rejects a triangle with a negative corner or one not below vertexCount. The sign check comes
// first, so the cast to unsigned cannot turn -1 into a large index that looks valid. With
// vertexCount 4, corners (0,3,4) fail on the 4.
bool triangleInRange(const VelPoint3I& t, uint32_t vertexCount)
{
    for (int32_t corner : {t.x(), t.y(), t.z()}) {
        if (corner < 0 || uint32_t(corner) >= vertexCount)
            return false;
    }
    return true;
}

// True only when none of the count floats is NaN or infinite; a count of 0 gives true.
bool finite(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// A null array passes, so a part the mesh does not have never fails the check. The count is
// widened to size_t before it is multiplied by three, so a large uint32 count cannot wrap.
bool finitePoints(const VelPoint3F* points, uint32_t count)
{
    return !points || finite(points->data(), size_t(count) * 3);
}

}  // namespace

// Allocates a face from a triangle's three corner vertices and adds the triangle's face normal
// when one is stored for it. It returns -1 for a null out, missing arrays, an index past the
// triangle count or a corner out of range. It returns -2 when allocation fails with a normal and
// -3 when it fails without one.
int8_t VelMesh::newFace(uint32_t triangleIndex, VelFace3F** out)
{
    VelPoint3F* v = vertices();
    VelPoint3I* t = triangles();
    const uint32_t n = vertexCount();
    if (!out || !v || !t || triangleIndex >= triangleCount() || n == 0 || !triangleInRange(t[triangleIndex], n))
        return -1;
    const VelPoint3I& tri = t[triangleIndex];
    VelPoint3F* normals = faceNormals();
    if (normals && triangleIndex < faceNormalCount()) {
        *out = new (std::nothrow) VelFace3F(v[tri.x()], v[tri.y()], v[tri.z()], normals[triangleIndex]);
        return *out ? 0 : -2;
    }
    *out = new (std::nothrow) VelFace3F(v[tri.x()], v[tri.y()], v[tri.z()]);
    return *out ? 0 : -3;
}

// Makes the same checks and returns the same -1 as newFace, but fills the caller's face. When this
// triangle has no face normal, out keeps the normal it already had.
int8_t VelMesh::face(uint32_t triangleIndex, VelFace3F* out)
{
    VelPoint3F* v = vertices();
    VelPoint3I* t = triangles();
    const uint32_t n = vertexCount();
    if (!out || !v || !t || triangleIndex >= triangleCount() || n == 0 || !triangleInRange(t[triangleIndex], n))
        return -1;
    const VelPoint3I& tri = t[triangleIndex];
    out->setPoints(v[tri.x()], v[tri.y()], v[tri.z()]);
    VelPoint3F* normals = faceNormals();
    if (normals && triangleIndex < faceNormalCount())
        out->setNormal(normals[triangleIndex]);
    return 0;
}

VelPoint3F* VelMesh::vertex(uint32_t index)
{
    VelPoint3F* v = vertices();
    // Returns null for a missing array or an index at or past vertexCount.
    return v && index < vertexCount() ? &v[index] : nullptr;
}

VelSphereF* VelMesh::boundingSphere(bool create)
{
    // The sphere is cached: the stored one comes back as is, and with none stored and create false
    // the result is null.
    if (boundingSphere_ || !create)
        return boundingSphere_.get();
    VelPoint3F* v = vertices();
    const uint32_t n = vertexCount();
    if (!v || n == 0)
        return nullptr;
    // The sphere encloses the axis-aligned box of the vertices: its centre is the box middle and
    // its radius is half the diagonal. For lo (0,0,0) and hi (2,2,1), d is (2,2,1), so the radius
    // is 1.5 and the centre is (1,1,0.5).
    VelPoint3F lo = v[0];
    VelPoint3F hi = v[0];
    for (uint32_t i = 1; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            // The else is enough because lo never exceeds hi on any axis, so a value below lo
            // cannot also lie above hi.
            if (v[i].data()[k] < lo.data()[k])
                lo.data()[k] = v[i].data()[k];
            else if (v[i].data()[k] > hi.data()[k])
                hi.data()[k] = v[i].data()[k];
        }
    }
    // On a failed nothrow allocation the cache stays empty and the call returns null, so a later
    // call tries again.
    boundingSphere_.reset(new (std::nothrow) VelSphereF);
    if (!boundingSphere_)
        return nullptr;
    const VelPoint3F d = VelPoint3F::difference(hi, lo);
    boundingSphere_->setRadius(0.5f * std::sqrt(d.lengthSquared()));
    boundingSphere_->setCenter(lo.x() + 0.5f * d.x(), lo.y() + 0.5f * d.y(), lo.z() + 0.5f * d.z());
    return boundingSphere_.get();
}

// Cached like boundingSphere.
VelSphereF* VelMesh::collisionSphere(bool create)
{
    if (collisionSphere_ || !create)
        return collisionSphere_.get();
    VelPoint3F* v = vertices();
    const uint32_t n = vertexCount();
    if (!v || n == 0)
        return nullptr;
    collisionSphere_.reset(new (std::nothrow) VelSphereF);
    if (!collisionSphere_)
        return nullptr;
    // The radius is the largest distance of any vertex from the origin, not from a computed
    // centre. Squared lengths are compared and one sqrt is taken at the end.
    float largest = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        largest = std::max(largest, v[i].lengthSquared());
    float r = std::sqrt(largest);
    // The mesh property collision_sphere_scale, when present, multiplies the radius.
    if (const VelPropertyMap* map = properties()) {
        if (const VelPropertyValue* scale = map->value("collision_sphere_scale"))
            r *= scale->toFloat();
    }
    collisionSphere_->setRadius(r);
    return collisionSphere_.get();
}

// For an empty mesh min and max are left untouched; either pointer may be null.
void VelMesh::computeBounds(VelPoint3F* min, VelPoint3F* max)
{
    VelPoint3F* v = vertices();
    const uint32_t n = vertexCount();
    if (!v || n == 0)
        return;
    VelPoint3F lo = v[0];
    VelPoint3F hi = v[0];
    for (uint32_t i = 1; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            lo.data()[k] = std::min(lo.data()[k], v[i].data()[k]);
            hi.data()[k] = std::max(hi.data()[k], v[i].data()[k]);
        }
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

void VelMesh::boundingBox(VelBox3F* out)
{
    if (!out)
        return;
    // Unlike computeBounds, an empty mesh gives a zeroed box instead of leaving out unchanged.
    if (!vertices() || vertexCount() == 0) {
        out->setZero();
        return;
    }
    VelPoint3F lo;
    VelPoint3F hi;
    computeBounds(&lo, &hi);
    out->set(lo, hi);
}

// Returns 1 when there are no vertices or triangles, -1 when allocating the normals fails, and 0
// otherwise.
int8_t VelMesh::computeFaceNormals()
{
    VelPoint3F* v = vertices();
    VelPoint3I* t = triangles();
    const uint32_t vertexTotal = vertexCount();
    const uint32_t triangleTotal = triangleCount();
    if (!v || !t || vertexTotal == 0 || triangleTotal == 0)
        return 1;
    // One normal per triangle is allocated only when none exist. An existing array of another size
    // is filled up to the smaller of the two counts.
    if (faceNormalCount() == 0 && allocFaceNormals(triangleTotal) != 0)
        return -1;
    VelPoint3F* normals = faceNormals();
    const uint32_t n = normals ? std::min(faceNormalCount(), triangleTotal) : 0;
    for (uint32_t i = 0; i < n; ++i) {
        // A triangle with a corner out of range keeps its earlier normal, so the vertex array is
        // never read past its end.
        if (triangleInRange(t[i], vertexTotal))
            normals[i] = VelPoint3F::planeNormal(v[t[i].x()], v[t[i].y()], v[t[i].z()]);
    }
    return 0;
}

void VelMesh::scaleVertices(float factor)
{
    VelPoint3F* v = vertices();
    // A null array skips the loop; vertexCount is read again on every pass.
    for (uint32_t i = 0; v && i < vertexCount(); ++i)
        v[i].scale(factor);
}

void VelMesh::scaleVerticesXYZ(float sx, float sy, float sz)
{
    VelPoint3F* v = vertices();
    for (uint32_t i = 0; v && i < vertexCount(); ++i)
        v[i].set(v[i].x() * sx, v[i].y() * sy, v[i].z() * sz);
}

void VelMesh::translateVertices(float dx, float dy, float dz)
{
    VelPoint3F* v = vertices();
    for (uint32_t i = 0; v && i < vertexCount(); ++i)
        v[i].set(v[i].x() + dx, v[i].y() + dy, v[i].z() + dz);
}

// Reads the stored fields, not the virtual getters, so it checks this mesh's own arrays. It
// returns -5 at the first broken rule, else 0. The rules are: corners in range, normal counts
// equal to the vertex and triangle counts, every float finite, and each present UV, colour or
// shape array sized to the mesh.
int32_t VelMesh::checkInvariants() const
{
    const uint32_t n = vertexCount_;
    for (uint32_t i = 0; triangles_ && i < triangleCount_; ++i) {
        if (!triangleInRange(triangles_[i], n))
            return -5;
    }
    if ((vertexNormals_ && vertexNormalCount_ != n) || (faceNormals_ && faceNormalCount_ != triangleCount_))
        return -5;
    if (!finitePoints(vertices_.get(), vertexCount_) || !finitePoints(vertexNormals_.get(), vertexNormalCount_) ||
        !finitePoints(faceNormals_.get(), faceNormalCount_))
        return -5;
    for (uint16_t i = 0; textureLayers_ && i < textureLayerCount_; ++i) {
        const VelMeshTextureLayer* layer = textureLayers_[i];
        // A layer without UVs is skipped, not failed.
        if (!layer || !layer->uvs())
            continue;
        if (layer->uvCount() != n)
            return -5;
        for (uint32_t k = 0; k < n; ++k) {
            if (!std::isfinite(layer->uvs()[k].x()) || !std::isfinite(layer->uvs()[k].y()))
                return -5;
        }
    }
    for (uint16_t i = 0; vertexColorLayers_ && i < vertexColorLayerCount_; ++i) {
        const VelMeshVertexColorsLayer* layer = vertexColorLayers_[i];
        // An empty colour layer is skipped. Any other layer must have one entry per vertex, and
        // all of its count times components values must be finite.
        if (!layer || layer->isEmpty())
            continue;
        if (layer->count() != n || !finite(layer->values(), size_t(n) * layer->components()))
            return -5;
    }
    // Indexed by VelMeshShape part, so each shape array is compared with the mesh count of the
    // same kind.
    const uint32_t kinds[VelMeshShape::kPartCount] = {vertexCount_, vertexNormalCount_, faceNormalCount_};
    for (uint16_t i = 0; shapes_ && i < shapeCount_; ++i) {
        const VelMeshShape* shape = shapes_[i];
        for (uint32_t part = 0; shape && part < VelMeshShape::kPartCount; ++part) {
            if (!shape->arrays[part])
                continue;
            if (shape->counts[part] != kinds[part] || !finitePoints(shape->arrays[part].get(), shape->counts[part]))
                return -5;
        }
    }
    return 0;
}

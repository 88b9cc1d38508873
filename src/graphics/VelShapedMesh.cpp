/*
 * Keeps this mesh's own copies of the source's vertices, vertex normals and face normals. It
 * rewrites them as the source plus each weighted shape's offset from the source. Weight setters
 * and setSourceMesh only mark the mesh. The overridden array getters then call rebuild, which
 * calls restore for any array whose length no longer matches the source.
 */
#include "graphics/VelShapedMesh.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/VelMeshShape.h"
#include "io/VelHash.h"

VelShapedMesh::VelShapedMesh() = default;

std::array<VelShapedMesh::BlendPart, 3> VelShapedMesh::blendParts()
{
    // Each entry holds pointers into this object's own members, so the table is built again on
    // every call rather than stored.
    return {{{PartVertices, VelMeshShape::PartVertices, &vertices_, &vertexCount_, &VelMesh::vertices,
              &VelMesh::vertexCount},
             {PartVertexNormals, VelMeshShape::PartVertexNormals, &vertexNormals_, &vertexNormalCount_,
              &VelMesh::vertexNormals, &VelMesh::vertexNormalCount},
             {PartFaceNormals, VelMeshShape::PartFaceNormals, &faceNormals_, &faceNormalCount_,
              &VelMesh::faceNormals, &VelMesh::faceNormalCount}}};
}

VelShapedMesh::VelShapedMesh(uint16_t updateFlags) : VelModifiableMesh(updateFlags) {}

VelShapedMesh::~VelShapedMesh() = default;

uint32_t VelShapedMesh::meshKind() const
{
    return KindShaped;
}

VelPoint3F* VelShapedMesh::vertices()
{
    // A marked mesh is blended again before the pointer is handed out. With no weights or no
    // source, rebuild only clears the mark and the arrays keep what restore last copied.
    if (needsUpdate())
        rebuild(0.0f);
    return vertices_.get();
}

VelPoint3F* VelShapedMesh::vertexNormals()
{
    if (needsUpdate())
        rebuild(0.0f);
    return vertexNormals_.get();
}

VelPoint3F* VelShapedMesh::faceNormals()
{
    if (needsUpdate())
        rebuild(0.0f);
    return faceNormals_.get();
}

void VelShapedMesh::restore(uint16_t flags)
{
    for (const BlendPart& p : blendParts()) {
        if (!(flags & p.bit))
            continue;
        const uint32_t n = source_ ? (source_->*p.sourceCount)() : 0;
        const VelPoint3F* from = source_ ? (source_->*p.sourceArray)() : nullptr;
        if (n == 0 || !from) {
            p.own->reset();
            *p.ownCount = 0;
            continue;
        }
        // Storage is reused when the length matches, so a plain re-copy does not reallocate. A
        // failed allocation leaves the count at 0 and skips the copy.
        if (*p.ownCount != n || !*p.own) {
            p.own->reset(new (std::nothrow) VelPoint3F[n]);
            *p.ownCount = *p.own ? n : 0;
            if (!*p.own)
                continue;
        }
        std::copy_n(from, n, p.own->get());
    }
}

void VelShapedMesh::rebuild(float)
{
    if (weights_.empty() || !source_) {
        setNeedsUpdate(false);
        return;
    }
    for (const BlendPart& p : blendParts()) {
        if (!(updateFlags_ & p.bit))
            continue;
        // A source that changed length since the last restore gets a fresh copy.
        const uint32_t n = (source_->*p.sourceCount)();
        if (*p.ownCount != n)
            restore(p.bit);
        const VelPoint3F* from = (source_->*p.sourceArray)();
        if (!*p.own || !from)
            continue;
        // After a failed reallocation the own count can be 0, so only the shorter of the two
        // lengths is copied.
        const uint32_t count = std::min(n, *p.ownCount);
        std::copy_n(from, count, p.own->get());
        // Offsets add up: with source x 1, one shape at x 3 with weight 0.5 and another at x 0
        // with weight 1, the vertex ends at 1 + 1 - 1 = 1.
        for (const VelShapeWeight& entry : weights_) {
            // The negated test also skips NaN weights as well as zero and negative ones.
            if (!(entry.weight > 0.0f) || !entry.shape)
                continue;
            const VelPoint3F* target = entry.shape->arrays[p.shapePart].get();
            // Past the end of a shorter shape, elements keep the source value plus the other
            // shapes' offsets.
            const uint32_t m = std::min(count, entry.shape->counts[p.shapePart]);
            VelPoint3F* out = p.own->get();
            // Each offset is taken against the unblended source, not the running result, so apart
            // from rounding the order of the entries does not change the sum.
            for (uint32_t i = 0; target && i < m; ++i) {
                out[i].set(out[i].x() + entry.weight * (target[i].x() - from[i].x()),
                           out[i].y() + entry.weight * (target[i].y() - from[i].y()),
                           out[i].z() + entry.weight * (target[i].z() - from[i].z()));
            }
        }
    }
    setNeedsUpdate(false);
}

int32_t VelShapedMesh::setSourceMesh(VelMesh* mesh)
{
    if (mesh == source_)
        return 0;
    // The weights point at shapes of the old source, so they are dropped before that source is
    // released.
    weights_.clear();
    VelMesh* old = source_;
    source_ = velRetain(mesh);
    velRelease(old);
    // The own arrays become plain copies of the new source, and the mark makes the next read
    // blend.
    restore(updateFlags_);
    setNeedsUpdate(true);
    return 1;
}

int32_t VelShapedMesh::storeWeight(size_t index, float weight)
{
    if (weights_[index].weight != weight) {
        weights_[index].weight = weight;
        setNeedsUpdate(true);
    }
    return int32_t(index);
}

int32_t VelShapedMesh::setShapeWeight(const char* name, float weight)
{
    if (!name || !source_)
        return -1;
    // An existing entry for the name is updated in place, so a name never gets two entries.
    const int32_t index = shapeWeightIndex(name);
    if (index >= 0)
        return storeWeight(size_t(index), weight);
    VelMeshShape* shape = source_->shapeByName(name);
    if (!shape)
        return -2;
    // A new entry is appended even with weight 0; rebuild skips it until its weight is positive.
    weights_.push_back({shape, weight});
    setNeedsUpdate(true);
    return int32_t(weights_.size() - 1);
}

int32_t VelShapedMesh::setShapeWeightByHash(uint32_t hash, float weight)
{
    if (!source_)
        return -1;
    for (size_t i = 0; i < weights_.size(); ++i) {
        if (weights_[i].shape && weights_[i].shape->hash() == hash)
            return storeWeight(i, weight);
    }
    VelMeshShape* shape = source_->shapeByHash(hash);
    if (!shape)
        return -2;
    weights_.push_back({shape, weight});
    setNeedsUpdate(true);
    return int32_t(weights_.size() - 1);
}

void VelShapedMesh::setShapeWeightAt(uint32_t index, float weight)
{
    if (index >= weights_.size())
        return;
    weights_[index].weight = weight;
    setNeedsUpdate(true);
}

VelShapeWeight* VelShapedMesh::shapeWeightEntry(const char* name)
{
    const int32_t index = shapeWeightIndex(name);
    return index >= 0 ? &weights_[size_t(index)] : nullptr;
}

VelShapeWeight* VelShapedMesh::shapeWeightEntryByHash(uint32_t hash)
{
    for (VelShapeWeight& entry : weights_) {
        if (entry.shape && entry.shape->hash() == hash)
            return &entry;
    }
    return nullptr;
}

int32_t VelShapedMesh::shapeWeightIndex(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < weights_.size(); ++i) {
        const char* own = weights_[i].shape ? weights_[i].shape->name() : nullptr;
        if (own && std::strcmp(own, name) == 0)
            return int32_t(i);
    }
    return -1;
}

VelShapeWeight* VelShapedMesh::shapeWeightAt(uint32_t index)
{
    return index < weights_.size() ? &weights_[index] : nullptr;
}

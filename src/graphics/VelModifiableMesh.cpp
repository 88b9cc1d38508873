/*
 * Ties a mutable mesh to one retained source mesh. overlaidMesh returns the source, so the
 * inherited getters fall through to it. setSourceMesh swaps the source, and restore copies the
 * flagged parts from it through copyTo. Texture-offset messages are recomputed from the source
 * layer's coordinates, so repeated offsets replace each other rather than add up.
 */
#include "graphics/VelModifiableMesh.h"

#include "graphics/VelMeshTextureLayer.h"
#include "math/VelPoint.h"

VelModifiableMesh::VelModifiableMesh() = default;

VelModifiableMesh::VelModifiableMesh(uint16_t updateFlags) : VelMutableMesh(updateFlags) {}

VelModifiableMesh::~VelModifiableMesh()
{
    releaseSource();
}

uint32_t VelModifiableMesh::meshKind() const
{
    return KindModifiable;
}

VelMesh* VelModifiableMesh::overlaidMesh() const
{
    return source_;
}

VelColor4F* VelModifiableMesh::materialColor() const
{
    // An own material colour wins; without one, the source's colour is returned.
    return materialColor_ || !source_ ? VelMesh::materialColor() : source_->materialColor();
}

int32_t VelModifiableMesh::setSourceMesh(VelMesh* mesh)
{
    if (mesh == source_)
        return 0;
    VelMesh* old = source_;
    // The new source is retained before the old one is released; restore then copies in the parts
    // named by the update flags.
    source_ = velRetain(mesh);
    velRelease(old);
    restore(updateFlags_);
    setNeedsUpdate(true);
    return 1;
}

void VelModifiableMesh::restore(uint16_t flags)
{
    setNeedsUpdate(true);
    if (source_)
        source_->copyTo(flags, this);
}

void VelModifiableMesh::copyFromSource(uint32_t copyFlags)
{
    if (source_)
        source_->copyTo(copyFlags, this);
}

void VelModifiableMesh::releaseSource()
{
    velRelease(source_);
    source_ = nullptr;
}

void VelModifiableMesh::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    const bool offset = code == PropertyUVOffset || code == PropertyUOffset || code == PropertyVOffset;
    // Only the low 16 bits of index pick the layer; without an own layer or a matching source
    // layer, the message goes to the base handler.
    VelMeshTextureLayer* target = offset && value && source_ ? textureLayer(index & 0xFFFF) : nullptr;
    const VelMeshTextureLayer* from = target ? source_->textureLayer(index & 0xFFFF) : nullptr;
    if (!from) {
        VelMesh::handleMessage(sender, code, index, value);
        return;
    }
    // A source layer shorter than the target's is walked only as far as it goes.
    if (code == PropertyUVOffset) {
        const auto* d = static_cast<const VelPoint2F*>(value);
        target->setUVsOffsetFrom(from->uvs(), from->uvCount(), d->x(), d->y());
    } else if (code == PropertyUOffset) {
        target->setUsOffsetFrom(from->uvs(), from->uvCount(), *static_cast<const float*>(value));
    } else {
        target->setVsOffsetFrom(from->uvs(), from->uvCount(), *static_cast<const float*>(value));
    }
}

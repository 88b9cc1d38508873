/*
 * Each refreshGeometry call first advances the progress and lets the VelMutableMesh step decide
 * whether an update is due. It then picks the base mesh by the fraction and blends every part the
 * update flags select from source and target into this mesh's own arrays. The object holds one
 * reference each to source, target, base and progress, taken when set and dropped in the
 * destructor. Setters and progress access only mark the mesh; the blending happens on the next
 * refresh.
 */
#include "graphics/VelMeshMorphSrcDst.h"

#include <new>

#include "anim/VelProgress.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelVolumes.h"

namespace {

VelProgress* newDefaultProgress()
{
    // May be null when memory runs out; the morph then runs without a progress.
    return new (std::nothrow) VelProgress(1, 0, 1.0f);
}

// With a 2, b 6 and f 0.25 the result is 3; f 0 gives a and f 1 gives b.
float lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

}  // namespace

VelMeshMorphSrcDst::VelMeshMorphSrcDst() : progress_(newDefaultProgress()) {}

VelMeshMorphSrcDst::VelMeshMorphSrcDst(uint16_t updateFlags)
    : VelMutableMesh(updateFlags), progress_(newDefaultProgress())
{
}

VelMeshMorphSrcDst::~VelMeshMorphSrcDst()
{
    velRelease(source_);
    velRelease(target_);
    velRelease(baseMesh_);
    velRelease(progress_);
}

VelMeshMorphSrcDst* VelMeshMorphSrcDst::retain()
{
    VelObject::retain();
    return this;
}

VelMesh* VelMeshMorphSrcDst::overlaidMesh() const
{
    return baseMesh_;
}

int32_t VelMeshMorphSrcDst::setSource(VelMesh* mesh)
{
    // The same mesh returns 0 without marking, so repeated calls cost no refresh.
    if (mesh == source_)
        return 0;
    VelMesh* old = source_;
    // The new mesh is retained before the old one is released.
    source_ = velRetain(mesh);
    velRelease(old);
    setNeedsUpdate(true);
    return 1;
}

int32_t VelMeshMorphSrcDst::setTarget(VelMesh* mesh)
{
    if (mesh == target_)
        return 0;
    VelMesh* old = target_;
    target_ = velRetain(mesh);
    velRelease(old);
    setNeedsUpdate(true);
    return 1;
}

int32_t VelMeshMorphSrcDst::resetProgress()
{
    // The mesh is marked even when the new progress fails to allocate; the morph is then left with
    // none and -1 comes back.
    velRelease(progress_);
    progress_ = newDefaultProgress();
    setNeedsUpdate(true);
    return progress_ ? 1 : -1;
}

int8_t VelMeshMorphSrcDst::releaseProgress()
{
    if (!progress_)
        return 0;
    velRelease(progress_);
    progress_ = nullptr;
    setNeedsUpdate(true);
    return 1;
}

VelProgress* VelMeshMorphSrcDst::progress()
{
    // Marks even when the progress is null, since the caller may be about to reconfigure it.
    setNeedsUpdate(true);
    return progress_;
}

int8_t VelMeshMorphSrcDst::refreshGeometry(float dt)
{
    // Without a progress f stays 0, so the blend reproduces the source values.
    float f = 0.0f;
    if (progress_) {
        // A progress that did not move ends the refresh before anything is marked or blended.
        if (progress_->update(dt) <= 0)
            return 0;
        setNeedsUpdate(true);
        f = progress_->fraction();
    }
    // A 0 from the base step leaves the base mesh and all arrays as they were.
    if (VelMutableMesh::refreshGeometry(dt) == 0)
        return 0;
    // From f 0.5 on the target is preferred, below it the source, and each falls back to the other
    // when missing. At f 0.5 the base is the target.
    VelMesh* base = f >= 0.5f ? (target_ ? target_ : source_) : (source_ ? source_ : target_);
    // Retaining before releasing means that picking the same base again never frees it in between.
    velRetain(base);
    velRelease(baseMesh_);
    baseMesh_ = base;
    // With only one of the two meshes, the base is switched and nothing is blended.
    if (!source_ || !target_)
        return 1;
    if (updateFlags_ & PartVertices)
        blendPoints(PartVertices, f);
    if (updateFlags_ & PartVertexNormals)
        blendPoints(PartVertexNormals, f);
    if (updateFlags_ & PartFaceNormals)
        blendPoints(PartFaceNormals, f);
    if (updateFlags_ & PartVertexColorLayers)
        blendColorLayers(f);
    if (updateFlags_ & PartTextureLayers)
        blendTextureLayers(f);
    if (updateFlags_ & PartSpheres)
        blendSpheres(f);
    return 1;
}

// A member function pointer selects the allocator and this mesh's own array for the part, so one
// loop serves all three parts.
void VelMeshMorphSrcDst::blendPoints(uint32_t bit, float f)
{
    // Counts and arrays both through the getters: a source that reads
    // through to another mesh has no array of its own.
    uint32_t n = 0;
    const VelPoint3F* s = nullptr;
    const VelPoint3F* d = nullptr;
    int32_t (VelMesh::*alloc)(uint32_t) = nullptr;
    std::unique_ptr<VelPoint3F[]>* own = nullptr;
    uint32_t ownCount = 0;
    if (bit == PartVertices) {
        n = source_->vertexCount() == target_->vertexCount() ? source_->vertexCount() : 0;
        s = source_->vertices();
        d = target_->vertices();
        alloc = &VelMesh::allocVertices;
        own = &vertices_;
        ownCount = vertexCount_;
    } else if (bit == PartVertexNormals) {
        n = source_->vertexNormalCount() == target_->vertexNormalCount() ? source_->vertexNormalCount() : 0;
        s = source_->vertexNormals();
        d = target_->vertexNormals();
        alloc = &VelMesh::allocVertexNormals;
        own = &vertexNormals_;
        ownCount = vertexNormalCount_;
    } else {
        n = source_->faceNormalCount() == target_->faceNormalCount() ? source_->faceNormalCount() : 0;
        s = source_->faceNormals();
        d = target_->faceNormals();
        alloc = &VelMesh::allocFaceNormals;
        own = &faceNormals_;
        ownCount = faceNormalCount_;
    }
    // Counts that differ, or a missing array on either side, free this mesh's own array for the
    // part.
    if (n == 0 || !s || !d) {
        (this->*alloc)(0);
        return;
    }
    // Reallocates only when the size differs or no array exists; when allocation fails the part is
    // left as it was.
    if ((ownCount != n || !*own) && (this->*alloc)(n) != 0)
        return;
    VelPoint3F* out = own->get();
    for (uint32_t i = 0; i < n; ++i) {
        out[i].set(lerp(s[i].x(), d[i].x(), f), lerp(s[i].y(), d[i].y(), f), lerp(s[i].z(), d[i].z(), f));
        // Normals are rescaled to unit length because blending shortens them: (1,0,0) and (0,1,0)
        // at 0.5 give a length of about 0.707. A zero result, as from opposite normals at 0.5, is
        // kept as is so nothing divides by zero.
        if (bit != PartVertices && out[i].lengthSquared() > 0.0f)
            out[i].normalize();
    }
}

void VelMeshMorphSrcDst::blendColorLayers(float f)
{
    const uint16_t n = source_->vertexColorLayerCount();
    // When the layer counts differ, all of this mesh's colour layers are released. Its own layers
    // are rebuilt only when their number changes.
    if (n == 0 || target_->vertexColorLayerCount() != n) {
        releaseVertexColorLayers();
        return;
    }
    if (vertexColorLayerCount_ != n) {
        releaseVertexColorLayers();
        if (allocVertexColorLayers(n) != 0)
            return;
    }
    for (uint16_t i = 0; i < n; ++i) {
        VelMeshVertexColorsLayer* own = vertexColorLayers_[i];
        const VelMeshVertexColorsLayer* s = source_->vertexColorLayer(i);
        const VelMeshVertexColorsLayer* d = target_->vertexColorLayer(i);
        // A layer is blended only when this mesh's layer is enabled and both inputs are non-empty
        // with the same layout; any other layer keeps its values.
        if (!own || !own->isEnabled() || !s || !d || s->isEmpty() || d->isEmpty() || !s->hasSameLayout(d))
            continue;
        // The values lie flat, count times components of them. The own layer is resized only when
        // its layout differs from the source's.
        if (!own->hasSameLayout(s) && own->alloc(s->count(), s->components()) < 0)
            continue;
        const size_t values = size_t(s->count()) * s->components();
        for (size_t k = 0; k < values; ++k)
            own->values()[k] = lerp(s->values()[k], d->values()[k], f);
    }
}

void VelMeshMorphSrcDst::blendTextureLayers(float f)
{
    const uint16_t n = source_->textureLayerCount();
    // Texture layers follow the same count rule as colour layers. Per layer, both UV arrays must
    // exist and hold the same non-zero count.
    if (n == 0 || target_->textureLayerCount() != n) {
        releaseTextureLayers();
        return;
    }
    if (textureLayerCount_ != n) {
        releaseTextureLayers();
        if (allocTextureLayers(n) != 0)
            return;
    }
    for (uint16_t i = 0; i < n; ++i) {
        VelMeshTextureLayer* own = textureLayers_[i];
        const VelMeshTextureLayer* s = source_->textureLayer(i);
        const VelMeshTextureLayer* d = target_->textureLayer(i);
        if (!own || !own->isEnabled() || !s || !d || !s->uvs() || !d->uvs() || s->uvCount() == 0 ||
            s->uvCount() != d->uvCount())
            continue;
        if (own->allocUVs(s->uvCount()) < 0)
            continue;
        for (uint32_t k = 0; k < s->uvCount(); ++k)
            own->setUV(k, lerp(s->uvs()[k].x(), d->uvs()[k].x(), f), lerp(s->uvs()[k].y(), d->uvs()[k].y(), f));
    }
}

void VelMeshMorphSrcDst::blendSpheres(float f)
{
    // Calling with false never computes a sphere, so only spheres that source and target already
    // hold are used. If either one lacks a sphere, this mesh's sphere is dropped.
    const VelSphereF* s = source_->collisionSphere(false);
    const VelSphereF* d = target_->collisionSphere(false);
    if (s && d) {
        if (!collisionSphere_)
            collisionSphere_.reset(new (std::nothrow) VelSphereF);
        if (collisionSphere_) {
            collisionSphere_->setRadius(lerp(s->radius(), d->radius(), f));
            // The centre stays at the origin because collisionSphere measures its radius from
            // there.
            collisionSphere_->setCenter(0.0f, 0.0f, 0.0f);
        }
    } else {
        collisionSphere_.reset();
    }
    s = source_->boundingSphere(false);
    d = target_->boundingSphere(false);
    if (s && d) {
        if (!boundingSphere_)
            boundingSphere_.reset(new (std::nothrow) VelSphereF);
        if (boundingSphere_) {
            boundingSphere_->setRadius(lerp(s->radius(), d->radius(), f));
            boundingSphere_->setCenter(lerp(s->centerX(), d->centerX(), f), lerp(s->centerY(), d->centerY(), f),
                                       lerp(s->centerZ(), d->centerZ(), f));
        }
    } else {
        boundingSphere_.reset();
    }
}

/*
 * Keeps one texture pass's data in owned buffers: an optional name, an optional (u, v) array, an
 * optional texture-index list and an optional colour, plus flag and wrap bytes. The allocators
 * return status codes and keep each count equal to zero whenever its buffer is missing. The
 * transforms and offset copies then work in place on the existing coordinate array. copyTo
 * rebuilds a whole layer's state in another layer through these same allocators.
 */
#include "graphics/VelMeshTextureLayer.h"

#include <algorithm>
#include <new>

#include "math/VelColor4F.h"
#include "math/VelPoint.h"

VelMeshTextureLayer::VelMeshTextureLayer() = default;

VelMeshTextureLayer::~VelMeshTextureLayer() = default;

VelMeshTextureLayer* VelMeshTextureLayer::retain()
{
    VelObject::retain();
    return this;
}

void VelMeshTextureLayer::setName(const char* name)
{
    // An empty string counts as no name, so name() returns null rather than pointing to an empty
    // string; an existing string object is reused rather than reallocated.
    if (!name || !name[0])
        name_.reset();
    else if (name_)
        name_->assign(name);
    else
        name_.reset(new (std::nothrow) std::string(name));
}

void VelMeshTextureLayer::setEnabled(bool enabled)
{
    flags_ = enabled ? uint8_t(flags_ & ~FlagDisabled) : uint8_t(flags_ | FlagDisabled);
}

void VelMeshTextureLayer::setSphereMapped(bool sphereMapped)
{
    flags_ = sphereMapped ? uint8_t(flags_ | FlagSphereMapped) : uint8_t(flags_ & ~FlagSphereMapped);
}

void VelMeshTextureLayer::setWrapModes(uint8_t s, uint8_t t)
{
    wrapS_ = s;
    wrapT_ = t;
}

int32_t VelMeshTextureLayer::allocUVs(uint32_t count)
{
    if (count == 0) {
        freeUVs();
        return -1;
    }
    // An unchanged count keeps the existing coordinates untouched and reports 2, which callers
    // such as copyTo still accept as success (>= 0).
    if (uvs_ && uvCount_ == count)
        return 2;
    // Freeing first means a failed allocation leaves no coordinates and uvCount 0, never a count
    // over a null array.
    freeUVs();
    uvs_.reset(new (std::nothrow) VelPoint2F[count]);
    if (!uvs_)
        return -3;
    uvCount_ = count;
    return 0;
}

int32_t VelMeshTextureLayer::freeUVs()
{
    uvs_.reset();
    uvCount_ = 0;
    return 0;
}

int32_t VelMeshTextureLayer::setUV(uint32_t index, float u, float v)
{
    if (!uvs_ || index >= uvCount_)
        return -1;
    uvs_[index].set(u, v);
    return 0;
}

void VelMeshTextureLayer::translateUVs(float du, float dv)
{
    // Testing uvs_ in the loop condition turns every transform into a no-op on a layer without
    // coordinates.
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i) {
        uvs_[i].addX(du);
        uvs_[i].addY(dv);
    }
}

void VelMeshTextureLayer::translateU(float du)
{
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i)
        uvs_[i].addX(du);
}

void VelMeshTextureLayer::translateV(float dv)
{
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i)
        uvs_[i].addY(dv);
}

void VelMeshTextureLayer::scaleUVs(float su, float sv)
{
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i) {
        uvs_[i].scaleX(su);
        uvs_[i].scaleY(sv);
    }
}

void VelMeshTextureLayer::scaleU(float su)
{
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i)
        uvs_[i].scaleX(su);
}

void VelMeshTextureLayer::scaleV(float sv)
{
    for (uint32_t i = 0; uvs_ && i < uvCount_; ++i)
        uvs_[i].scaleY(sv);
}

void VelMeshTextureLayer::setUVsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float du, float dv)
{
    // Only the overlap is written: with 5 source and 3 own coordinates, k runs 0 to 2 and the rest
    // of src is ignored; a null src or no own array writes nothing.
    const uint32_t n = src && uvs_ ? std::min(srcCount, uvCount_) : 0;
    for (uint32_t k = 0; k < n; ++k)
        uvs_[k].set(src[k].x() + du, src[k].y() + dv);
}

void VelMeshTextureLayer::setUsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float du)
{
    const uint32_t n = src && uvs_ ? std::min(srcCount, uvCount_) : 0;
    for (uint32_t k = 0; k < n; ++k)
        uvs_[k].setX(src[k].x() + du);
}

void VelMeshTextureLayer::setVsOffsetFrom(const VelPoint2F* src, uint32_t srcCount, float dv)
{
    const uint32_t n = src && uvs_ ? std::min(srcCount, uvCount_) : 0;
    for (uint32_t k = 0; k < n; ++k)
        uvs_[k].setY(src[k].y() + dv);
}

int32_t VelMeshTextureLayer::allocTexIndices(uint32_t count)
{
    if (count == 0) {
        freeTexIndices();
        return -1;
    }
    if (texIndices_ && texIndexCount_ == count)
        return 2;
    freeTexIndices();
    // The trailing () zero-fills the new index list.
    texIndices_.reset(new (std::nothrow) uint16_t[count]());
    if (!texIndices_)
        return -3;
    texIndexCount_ = count;
    return 0;
}

int32_t VelMeshTextureLayer::freeTexIndices()
{
    texIndices_.reset();
    texIndexCount_ = 0;
    return 0;
}

int8_t VelMeshTextureLayer::setTexIndexAt(uint32_t i, uint16_t value)
{
    if (!texIndices_ || i >= texIndexCount_)
        return -1;
    texIndices_[i] = value;
    return 0;
}

int16_t VelMeshTextureLayer::texIndexAt(uint32_t i) const
{
    if (!texIndices_ || i >= texIndexCount_)
        return -1;
    return int16_t(texIndices_[i]);
}

int32_t VelMeshTextureLayer::drawTextureIndex() const
{
    // A non-negative texIndex wins: texIndex -1 with the list {4, 7} draws texture 4, and with no
    // list it draws texture 0.
    if (texIndex_ >= 0)
        return texIndex_;
    if (texIndices_ && texIndexCount_ > 0)
        return texIndices_[0];
    return 0;
}

void VelMeshTextureLayer::setColor(const VelColor4F& colour)
{
    // An existing colour object is reused, so a pointer taken from color() stays valid across
    // later sets.
    if (color_)
        color_->set(&colour);
    else
        color_.reset(new (std::nothrow) VelColor4F(&colour));
}

void VelMeshTextureLayer::setColor(const VelColor4F* colour)
{
    if (colour)
        setColor(*colour);
    else
        color_.reset();
}

int32_t VelMeshTextureLayer::copyTo(VelMeshTextureLayer* target) const
{
    if (!target)
        return -1;
    // Copying onto itself returns success at once, before any of its own buffers would be freed
    // and then read.
    if (target == this)
        return 0;
    if (name_)
        target->setName(name_->c_str());
    if (uvCount_ > 0 && uvs_) {
        // If target's allocation fails, the copy is skipped but 0 is still returned; target then
        // has no coordinates.
        if (target->allocUVs(uvCount_) >= 0)
            std::copy_n(uvs_.get(), uvCount_, target->uvs_.get());
    } else {
        target->freeUVs();
    }
    if (texIndexCount_ > 0 && texIndices_) {
        if (target->allocTexIndices(texIndexCount_) >= 0)
            std::copy_n(texIndices_.get(), texIndexCount_, target->texIndices_.get());
    } else {
        target->freeTexIndices();
    }
    // Passing the raw pointer makes a colourless source delete target's colour.
    target->setColor(color_.get());
    target->texIndex_ = texIndex_;
    target->wrapS_ = wrapS_;
    target->wrapT_ = wrapT_;
    target->flags_ = flags_;
    return 0;
}

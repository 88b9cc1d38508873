/*
 * Stores per-vertex colours as one flat float array of count × components values, vertex-major, so
 * vertex i starts at i * components. alloc sets the layout; the fill, tint and alpha methods act
 * on that array in place. The two lighting methods compute a brightness per normal and multiply
 * each vertex's colour channels through scaleVertex, leaving alpha alone. clone, duplicate and
 * copyTo rebuild a layer's layout in another layer through alloc and setValues.
 */
#include "graphics/VelMeshVertexColorsLayer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "graphics/VelLight.h"
#include "graphics/VelMesh.h"
#include "math/VelGLMatrix4x4.h"

#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"

namespace {

// A light factor is a brightness. Normals read from a file need not be unit
// length, and a huge one would push colours to infinity, which no file can
// hold; NaN falls to 0 as well.
float brightness(float k)
{
    return k > 0.0f ? (k < 1.0f ? k : 1.0f) : 0.0f;
}

}  // namespace

VelMeshVertexColorsLayer::VelMeshVertexColorsLayer() = default;

VelMeshVertexColorsLayer::~VelMeshVertexColorsLayer() = default;

VelMeshVertexColorsLayer* VelMeshVertexColorsLayer::retain()
{
    VelObject::retain();
    return this;
}

void VelMeshVertexColorsLayer::setName(const char* name)
{
    if (!name || !name[0])
        name_.reset();
    else if (name_)
        name_->assign(name);
    else
        name_.reset(new (std::nothrow) std::string(name));
}

void VelMeshVertexColorsLayer::setEnabled(bool enabled)
{
    flags_ = enabled ? uint8_t(flags_ & ~FlagDisabled) : uint8_t(flags_ | FlagDisabled);
}

int32_t VelMeshVertexColorsLayer::alloc(uint32_t count, uint8_t components)
{
    // This is checked before the zero test, so an oversized request leaves the current values in
    // place.
    if (components > 4)
        return -4;
    if (count == 0 || components == 0) {
        free();
        return -1;
    }
    if (values_ && count_ == count && components_ == components)
        return 2;
    free();
    // The product is taken in size_t rather than in 32-bit arithmetic; the trailing () zero-fills
    // the array.
    values_.reset(new (std::nothrow) float[size_t(count) * components]());
    if (!values_)
        return -3;
    count_ = count;
    components_ = components;
    return 0;
}

int32_t VelMeshVertexColorsLayer::free()
{
    values_.reset();
    count_ = 0;
    components_ = 0;
    return 0;
}

int8_t VelMeshVertexColorsLayer::setValues(const float* src)
{
    if (isEmpty() || !src)
        return -1;
    // src must hold at least count * components floats, and all of them are copied.
    std::copy_n(src, size_t(count_) * components_, values_.get());
    return 0;
}

int32_t VelMeshVertexColorsLayer::fillOnes()
{
    if (isEmpty())
        return -1;
    std::fill_n(values_.get(), size_t(count_) * components_, 1.0f);
    return 0;
}

int32_t VelMeshVertexColorsLayer::clearColors()
{
    if (isEmpty())
        return -1;
    const size_t n = size_t(count_) * components_;
    std::fill_n(values_.get(), n, 0.0f);
    // A stride of 4 starting at 3 reaches exactly each vertex's alpha: for 2 vertices, indices 3
    // and 7.
    if (components_ == 4) {
        for (size_t i = 3; i < n; i += 4)
            values_[i] = 1.0f;
    }
    return 0;
}

void VelMeshVertexColorsLayer::setAlpha(float alpha)
{
    if (components_ != 4 || !values_)
        return;
    for (size_t i = 0; i < count_; ++i)
        values_[i * 4 + 3] = alpha;
}

void VelMeshVertexColorsLayer::scaleAlpha(float factor)
{
    // Factors of 1 or more are ignored, so this can only fade alpha: with a factor of 0.8, an
    // alpha of 0.5 becomes 0.4.
    if (factor >= 1.0f || components_ != 4 || !values_)
        return;
    for (size_t i = 0; i < count_; ++i)
        values_[i * 4 + 3] *= factor;
}

void VelMeshVertexColorsLayer::setRGB(const VelColor3F* colour)
{
    // RGB sits in the first three components of both the 3- and the 4-component layouts; grey
    // layouts are skipped.
    if (!colour || components_ < 3 || !values_)
        return;
    for (size_t i = 0; i < count_; ++i) {
        float* v = &values_[i * components_];
        v[0] = colour->red();
        v[1] = colour->green();
        v[2] = colour->blue();
    }
}

void VelMeshVertexColorsLayer::setGray(float value)
{
    if (components_ < 3 || !values_)
        return;
    for (size_t i = 0; i < count_; ++i)
        std::fill_n(&values_[i * components_], 3, value);
}

bool VelMeshVertexColorsLayer::hasSameLayout(const VelMeshVertexColorsLayer* other) const
{
    return other && other->count_ == count_ && other->components_ == components_;
}

VelMeshVertexColorsLayer* VelMeshVertexColorsLayer::clone() const
{
    auto* layer = new (std::nothrow) VelMeshVertexColorsLayer;
    if (!layer)
        return nullptr;
    if (!isEmpty()) {
        // The new layer is empty and components_ is at most 4, so the only possible failure here
        // is -3; the half-built layer is then released.
        if (layer->alloc(count_, components_) != 0) {
            velRelease(layer);
            return nullptr;
        }
        layer->setValues(values_.get());
    }
    return layer;
}

VelMeshVertexColorsLayer* VelMeshVertexColorsLayer::duplicate() const
{
    VelMeshVertexColorsLayer* layer = clone();
    if (layer) {
        layer->setName(name_ ? name_->c_str() : nullptr);
        layer->flags_ = flags_;
    }
    return layer;
}

int32_t VelMeshVertexColorsLayer::copyTo(VelMeshVertexColorsLayer* target) const
{
    if (!target)
        return -1;
    if (target == this)
        return 0;
    if (name_)
        target->setName(name_->c_str());
    // An empty source makes alloc return -1 and empty the target, so the target's values are lost;
    // an equal layout returns 2 and is overwritten.
    if (target->alloc(count_, components_) >= 0)
        target->setValues(values_.get());
    target->flags_ = flags_;
    return 0;
}

void VelMeshVertexColorsLayer::applyColor(const VelColor4F* colour, uint32_t mode)
{
    if (!colour || (components_ != 3 && components_ != 4) || !values_)
        return;
    // c is the plain colour, p is the premultiplied colour that keeps the original alpha, and k is
    // the weight left to the existing value.
    const float c[4] = {colour->red(), colour->green(), colour->blue(), colour->alpha()};
    VelColor4F premultiplied(colour);
    premultiplied.premultiplyAlpha();
    const float p[4] = {premultiplied.red(), premultiplied.green(), premultiplied.blue(), colour->alpha()};
    // Blend example: the colour (1, 0, 0, 0.25) over a red value of 0.8 gives 0.8 × 0.75 + 0.25 =
    // 0.85.
    const float k = 1.0f - colour->alpha();
    const size_t n = size_t(count_) * components_;
    for (size_t i = 0; i < n; ++i) {
        const size_t ci = i % components_;
        float& v = values_[i];
        switch (mode) {
        case ModeReplace: v = c[ci]; break;
        case ModeBlend: v = v * k + p[ci]; break;
        case ModeAdd: v = v + c[ci]; break;
        case ModeMultiply: v = v * c[ci]; break;
        // An unknown mode returns at the first value, leaving the layer unchanged.
        default: return;
        }
    }
}

void VelMeshVertexColorsLayer::scaleVertex(uint32_t i, float k)
{
    float* v = &values_[size_t(i) * components_];
    for (uint8_t c = 0; c < channels(); ++c)
        v[c] *= k;
}

int8_t VelMeshVertexColorsLayer::shade(const VelPoint3F* direction, VelMesh* mesh, uint32_t flags, float ambient)
{
    if (!direction || direction->isZero() || !mesh)
        return -1;
    if (isEmpty())
        return -2;
    // Ambient 1 or more would scale every vertex by 1, so the walk is skipped, and 1 reports that
    // nothing changed.
    if (ambient >= 1.0f)
        return 1;
    const auto factor = [&](const VelPoint3F& normal) {
        const float d = direction->dot(normal);
        // Maps the dot product to a brightness between ambient and 1: with unit vectors, d = 1
        // gives ambient and d = -1 gives 1; with ambient 0.2 and d = 0, the result is 0.2 + 0.8 ×
        // 0.5 = 0.6.
        return brightness(ambient + (1.0f - ambient) * (1.0f - d) / 2.0f);
    };
    // Vertex normals win when both flags are set.
    if (flags & ShadeVertexNormals) {
        const VelPoint3F* normals = mesh->vertexNormals();
        if (!normals)
            return -3;
        const uint32_t n = std::min(mesh->vertexNormalCount(), count_);
        for (uint32_t i = 0; i < n; ++i)
            scaleVertex(i, factor(normals[i]));
        return 0;
    }
    if (flags & ShadeFaceNormals) {
        const VelPoint3F* normals = mesh->faceNormals();
        const VelPoint3I* triangles = mesh->triangles();
        if (!normals || !triangles)
            return -3;
        // A vertex shared by several triangles takes the factor of the first triangle that reaches
        // it, so it is scaled only once.
        std::vector<bool> shaded(count_, false);
        const uint32_t n = std::min(mesh->faceNormalCount(), mesh->triangleCount());
        for (uint32_t i = 0; i < n; ++i) {
            const float k = factor(normals[i]);
            for (int32_t v : {triangles[i].x(), triangles[i].y(), triangles[i].z()}) {
                if (v >= 0 && uint32_t(v) < count_ && !shaded[size_t(v)]) {
                    scaleVertex(uint32_t(v), k);
                    shaded[size_t(v)] = true;
                }
            }
        }
        return 0;
    }
    return -3;
}

int8_t VelMeshVertexColorsLayer::applyLight(VelLight* light, VelMesh* mesh, const VelGLMatrix4x4* transform)
{
    if (!light || !mesh)
        return -1;
    const VelPoint3F* direction = light->direction();
    if (!direction || count_ == 0 || components_ == 0 || !values_)
        return -2;
    // Vertex normals are preferred; face normals are used only when the mesh has no vertex
    // normals.
    const bool useVertexNormals = mesh->vertexNormalCount() != 0;
    if (!useVertexNormals && mesh->faceNormalCount() == 0)
        return -3;
    const VelPoint3F* normals = useVertexNormals ? mesh->vertexNormals() : mesh->faceNormals();
    if (!normals)
        return -3;
    VelPoint3F l = *direction;
    // The light is turned by a copy of the transform after invertRotation and then renormalized;
    // without a transform, the direction is used as given.
    if (transform) {
        VelGLMatrix4x4 inverse(*transform);
        inverse.invertRotation(true);
        l = inverse.transformPoint(direction);
        l.normalize();
    }
    const float a = light->ambient();
    if (useVertexNormals) {
        const uint32_t n = std::min(mesh->vertexNormalCount(), count_);
        for (uint32_t i = 0; i < n; ++i)
            scaleVertex(i, brightness(a + (1.0f - a) * (1.0f - l.dot(normals[i])) / 2.0f));
        return 0;
    }
    const VelPoint3I* triangles = mesh->triangles();
    const uint32_t n = triangles ? std::min(mesh->faceNormalCount(), mesh->triangleCount()) : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const float d = l.dot(normals[i]);
        // Face lighting differs from shade: only faces with d < 0 are lit, by a + (1 - a)(-d), and
        // faces with d >= 0 go black; for example, a = 0.1 and d = -0.5 give 0.55.
        const float k = d < 0.0f ? brightness(a + (1.0f - a) * -d) : 0.0f;
        for (int32_t v : {triangles[i].x(), triangles[i].y(), triangles[i].z()}) {
            // Unlike shade, a shared vertex is scaled once per triangle that uses it, so its
            // factors multiply.
            if (v >= 0 && uint32_t(v) < count_)
                scaleVertex(uint32_t(v), k);
        }
    }
    return 0;
}

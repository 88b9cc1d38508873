/*
 * Builds a point-cloud mesh from a source mesh's vertices and reshapes it every frame. Setup adds
 * random points to the source and jitters them, then build fixes one quad for each point together
 * with 16 sizes of corners and texture frames. After that, update transforms each point, may shake
 * it, picks a level from its distance to the focus and writes the four corners and texture
 * coordinates of its quad.
 */
#include "demo/CreditsRadialObjectMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "graphics/VelMeshTextureLayer.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelRandomizer.h"

namespace {

// Points that share one shake offset.
constexpr uint32_t kShakeRun = 6;

}  // namespace

CreditsRadialObjectMesh::CreditsRadialObjectMesh(VelMesh* source) : source_(source) {}

void CreditsRadialObjectMesh::addRandomPoints(VelRandomizer* rnd, int32_t count, float radius)
{
    VelMesh* source = source_.get();
    if (!source || !rnd || count <= 0)
        return;
    const uint32_t n = source->vertices() ? source->vertexCount() : 0;
    // The limit keeps 4 × (n + count) within uint32, since build needs four vertices per point.
    if (uint64_t(n) + uint64_t(count) > std::numeric_limits<uint32_t>::max() / 4)
        return;
    // The old points are copied out first because the code writes them back itself after every
    // reallocation.
    std::vector<VelPoint3F> old(source->vertices(), source->vertices() + n);
    if (source->allocVertices(n + uint32_t(count)) < 0 || !source->vertices()) {
        // Keep the old points rather than lose them.
        if (source->allocVertices(n) == 0 && source->vertices())
            std::copy(old.begin(), old.end(), source->vertices());
        return;
    }
    VelPoint3F* v = source->vertices();
    std::copy(old.begin(), old.end(), v);
    for (uint32_t i = n; i < n + uint32_t(count); ++i) {
        const float x = rnd->nextFloatBetween(-1.0f, 1.0f);
        const float y = rnd->nextFloatBetween(-1.0f, 1.0f);
        const float z = rnd->nextFloatBetween(-1.0f, 1.0f);
        // A direction from the cube is scaled to a length up to radius, for example (0.6, 0, 0.8)
        // with r 2 becomes (1.2, 0, 1.6). A zero vector gives the origin.
        const float length = std::sqrt(x * x + y * y + z * z);
        const float r = rnd->nextFloatUpTo(radius);
        const float scale = length > 0.0f ? r / length : 0.0f;
        v[i].set(x * scale, y * scale, z * scale);
    }
}

void CreditsRadialObjectMesh::jitterSource(VelRandomizer* rnd, float amount)
{
    VelMesh* source = source_.get();
    if (!source || !rnd || !source->vertices())
        return;
    VelPoint3F* v = source->vertices();
    for (uint32_t i = 0; i < source->vertexCount(); ++i) {
        const float dx = rnd->nextFloatBetween(-amount, amount);
        const float dy = rnd->nextFloatBetween(-amount, amount);
        const float dz = rnd->nextFloatBetween(-amount, amount);
        v[i].set(v[i].x() + dx, v[i].y() + dy, v[i].z() + dz);
    }
}

void CreditsRadialObjectMesh::build(float size, float sizeStep)
{
    float h = size / 2.0f;
    for (uint32_t k = 0; k < kLevels; ++k) {
        // Level k takes texture column k/16, so level 3 covers u from 0.1875 to 0.25.
        const float u0 = float(k) * 0.0625f;
        const float u1 = u0 + 0.0625f;
        textureTable_[4 * k + 0].set(u0, 1.0f);
        textureTable_[4 * k + 1].set(u1, 1.0f);
        textureTable_[4 * k + 2].set(u1, 0.0f);
        textureTable_[4 * k + 3].set(u0, 0.0f);
        // The half-size starts at size/2 and grows by sizeStep/2 per level. With recipe 0 that is
        // 0.08 at level 0 and 0.08 + 15 × 0.014 = 0.29 at level 15.
        cornerTable_[4 * k + 0].set(-h, h, 0.0f);
        cornerTable_[4 * k + 1].set(h, h, 0.0f);
        cornerTable_[4 * k + 2].set(h, -h, 0.0f);
        cornerTable_[4 * k + 3].set(-h, -h, 0.0f);
        h += sizeStep / 2.0f;
    }

    // Existing geometry is dropped first, so a failed or empty build leaves an empty mesh, not a
    // stale one.
    freeVertices();
    freeTriangles();
    releaseTextureLayers();
    VelMesh* source = source_.get();
    const uint32_t n = source && source->vertices() ? source->vertexCount() : 0;
    if (n == 0 || n > std::numeric_limits<uint32_t>::max() / 4)
        return;
    if (allocVertices(4 * n) < 0 || allocTriangles(2 * n) < 0 || allocTextureLayers(1) < 0 || !textureLayers_[0] ||
        textureLayers_[0]->allocUVs(4 * n) < 0) {
        freeVertices();
        freeTriangles();
        releaseTextureLayers();
        return;
    }
    VelPoint3I* t = triangles_.get();
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t b = int32_t(4 * i);
        // Quad i uses vertices 4i to 4i+3, and its two triangles share the diagonal from corner 0
        // to corner 2.
        t[2 * i].set(b, b + 2, b + 1);
        t[2 * i + 1].set(b, b + 3, b + 2);
    }
}

uint32_t CreditsRadialObjectMesh::levelAt(float z) const
{
    // For example, with a blur distance of 2 and a distance of 0.5, q is 4 and the level is 4. Any
    // distance of 1.875 or more reaches level 15.
    const float distance = std::fabs(z - focus_);
    float q;
    if (blurDistance_ > 0.0f)
        q = distance * 16.0f / blurDistance_;
    else
        q = distance == 0.0f ? 0.0f : float(kLevels - 1);  // the limit as the distance shrinks to 0
    // NaN and infinity land on the last level, before any conversion.
    if (!(q < float(kLevels - 1)))
        return kLevels - 1;
    return uint32_t(q);
}

void CreditsRadialObjectMesh::update(const VelGLMatrix4x4* m)
{
    VelMesh* source = source_.get();
    VelMeshTextureLayer* layer = textureLayerCount_ > 0 ? textureLayers_[0] : nullptr;
    if (!m || !source || !source->vertices() || !vertices_ || !layer || !layer->uvs())
        return;
    // A source that grew since the build only fills the quads there are.
    uint32_t n = std::min(source->vertexCount(), vertexCount_ / 4);
    n = std::min(n, layer->uvCount() / 4);
    const VelPoint3F* points = source->vertices();
    // The shake draws from the shared randomizer, not the setup seed, so it differs from frame to
    // frame.
    VelRandomizer* rnd = VelRandomizer::shared();
    const bool shaking = shake_ > 0.0f;
    uint32_t counter = 0;
    VelPoint3F offset;
    VelPoint3F* v = vertices_.get();
    VelPoint2F* uv = layer->uvs();
    for (uint32_t i = 0; i < n; ++i) {
        // Points are placed in the captured object transform's space. The quad corners are then
        // added without rotation, so each quad keeps a fixed orientation.
        VelPoint3F p = m->transformPoint(&points[i]);
        if (shaking) {
            if (counter == 0 && rnd) {
                const float x = rnd->nextFloatBetween(-shake_, shake_);
                const float y = rnd->nextFloatBetween(-shake_, shake_);
                offset.set(x, y, 0.0f);
            }
            // The shake moves x and y only, so it never changes a point's level.
            p.set(p.x() + offset.x(), p.y() + offset.y(), p.z());
            counter = (counter + 1) % kShakeRun;
        }
        const uint32_t k = levelAt(p.z());
        for (uint32_t c = 0; c < 4; ++c) {
            const VelPoint3F& corner = cornerTable_[4 * k + c];
            v[4 * i + c].set(p.x() + corner.x(), p.y() + corner.y(), p.z() + corner.z());
            uv[4 * i + c] = textureTable_[4 * k + c];
        }
    }
}

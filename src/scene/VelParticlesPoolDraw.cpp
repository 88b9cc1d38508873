// Drawing a particle pool: quads built on the CPU, drawn with client arrays.
#include "scene/VelParticlesPool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "graphics/VelBlendMode.h"
#include "graphics/VelTexture.h"
#include "math/VelFrustum.h"
#include "scene/VelCamera.h"
#include "scene/VelParticlesSystem.h"
#include "util/VelSort.h"

namespace {

constexpr uint32_t kNearPlane = 4;

// The eye position of a rigid view matrix.
VelPoint3F eyeOf(const double* m)
{
    // For a rigid column-major matrix the eye is minus the transposed rotation times the
    // translation: each component is one rotation column dotted with m[12..14], negated.
    const double t[3] = {m[12], m[13], m[14]};
    return VelPoint3F(float(-(m[0] * t[0] + m[1] * t[1] + m[2] * t[2])),
                      float(-(m[4] * t[0] + m[5] * t[1] + m[6] * t[2])),
                      float(-(m[8] * t[0] + m[9] * t[1] + m[10] * t[2])));
}

template <typename T>
void growTo(std::vector<T>* v, size_t n)
{
    // Only grows, so buffers keep their size and later draws reuse them.
    if (v->size() < n)
        v->resize(n);
}

}  // namespace

float VelParticlesPool::sortKey(const VelParticle& p, const double* m) const
{
    const VelPoint3F& q = p.position;
    VelCamera* camera = VelCamera::currentCamera();
    switch (sortingType_) {
    case SortCameraDistance:
        if (VelFrustum* frustum = camera ? camera->viewFrustum() : nullptr)
            return frustum->planeDistance(q.data(), kNearPlane);
        // Without a frustum: the depth in front of the eye orders the same way.
        return float(-(m[2] * q.x() + m[6] * q.y() + m[10] * q.z() + m[14]));
    case SortCameraDistanceX:
    case SortCameraDistanceY:
    case SortCameraDistanceZ: {
        // Axis 0, 1, 2 for X, Y, Z: the distance from the eye along that axis alone, taking the
        // eye from the camera or, without one, from eyeOf(m).
        const int axis = sortingType_ - SortCameraDistanceX;
        const VelPoint3F eye = camera ? VelPoint3F(camera->positionX(), camera->positionY(), camera->positionZ())
                                      : eyeOf(m);
        return std::fabs(q.data()[axis] - eye.data()[axis]);
    }
    case SortAxisX:
    case SortAxisY:
    case SortAxisZ:
        return q.data()[sortingType_ - SortAxisX];
    default:
        return 0.0f;
    }
}

void VelParticlesPool::addQuad(const VelParticle& p, const VelParticlesLayer& layer, const VelPoint3F* corners,
                               bool sized)
{
    // Quad k uses vertices 4k to 4k+3 and indices 6k to 6k+5; buildLayerQuads grows the arrays for
    // n quads before any call.
    const uint32_t v = uint32_t(quads_.count) * 4;
    uint32_t* index = &quads_.indices[size_t(quads_.count) * 6];
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    // Two triangles 0-1-2 and 0-2-3: quad 3 gets indices 12, 13, 14, 12, 14, 15.
    for (int k = 0; k < 6; ++k)
        index[k] = v + order[k];
    // With two or more size keys the corners, built for edge length 1, are scaled by the size at
    // the particle's age; otherwise the size is already in the corners.
    const float s = sized ? layer.sizeAt(p.age) : 1.0f;
    for (uint32_t k = 0; k < 4; ++k) {
        VelPoint3F corner = corners[k];
        corner.scale(s);
        corner.add(p.position);
        quads_.vertices[v + k] = corner;
    }
    if (quads_.textured) {
        // Without a frame table the whole texture is used.
        static const VelParticlesFrame whole = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
        const VelParticlesFrame* f = &whole;
        if (frameCount_ > 0) {
            // An index past the table shows the last frame.
            const int32_t i = std::clamp(layer.textureFrameAt(p.age), 0, int32_t(frameCount_) - 1);
            f = &frames_[i];
        }
        std::copy_n(f->corners, 4, &quads_.texCoords[v]);
    }
    if (quads_.colored) {
        // The colour at age fills corner 0 and is copied to corners 1 to 3, so each quad has one
        // flat colour.
        float* c = &quads_.colors[size_t(v) * 4];
        layer.colorAt(p.age, c);
        for (int k = 1; k < 4; ++k)
            std::copy_n(c, 4, c + 4 * k);
    }
    ++quads_.count;
}

int32_t VelParticlesPool::buildLayerQuads(uint8_t index, const double* m)
{
    // Reset first so an early return leaves an empty build in quads().
    quads_.count = 0;
    quads_.textured = false;
    quads_.colored = false;
    const VelParticlesLayer* layer = this->layer(index);
    if (!layer || layer->isDisabled() || liveCount_ <= 0 || !m)
        return 0;

    // A single size key is built into the corners (a key of 2 gives h = 1); with two or more keys
    // h stays 0.5 and addQuad scales each particle.
    const bool sized = layer->sizeKeyCount() >= 2;
    const float h = layer->sizeKeyCount() == 1 ? 0.5f * layer->sizeKeyValue(0) : 0.5f;
    VelPoint3F c[4];
    switch (shapeType_) {
    case ShapeBillboard: {
        // The first two rows of the view's rotation are the camera's right and up in world space;
        // normalizing removes any scale in the modelview.
        VelPoint3F r{float(m[0]), float(m[4]), float(m[8])};
        VelPoint3F u{float(m[1]), float(m[5]), float(m[9])};
        r.normalize();
        u.normalize();
        // Corners at h times -r-u, r-u, r+u and u-r: a square of edge 2h facing the camera.
        c[0].set(-h * (r.x() + u.x()), -h * (r.y() + u.y()), -h * (r.z() + u.z()));
        c[1].set(h * (r.x() - u.x()), h * (r.y() - u.y()), h * (r.z() - u.z()));
        c[2].set(h * (r.x() + u.x()), h * (r.y() + u.y()), h * (r.z() + u.z()));
        c[3].set(h * (u.x() - r.x()), h * (u.y() - r.y()), h * (u.z() - r.z()));
        break;
    }
    case ShapePlaneXY:
        c[0].set(-h, -h, 0.0f);
        c[1].set(h, -h, 0.0f);
        c[2].set(h, h, 0.0f);
        c[3].set(-h, h, 0.0f);
        break;
    case ShapePlaneZY:
        c[0].set(0.0f, -h, -h);
        c[1].set(0.0f, -h, h);
        c[2].set(0.0f, h, h);
        c[3].set(0.0f, h, -h);
        break;
    case ShapePlaneXZ:
        c[0].set(-h, 0.0f, -h);
        c[1].set(-h, 0.0f, h);
        c[2].set(h, 0.0f, h);
        c[3].set(h, 0.0f, -h);
        break;
    default:
        break;  // points and objects: quads of zero area
    }

    // Texture coordinates need texture keys and a texture; per-particle colours need two or more
    // colour keys, since one key is drawn as a constant colour.
    quads_.textured = layer->textureKeyCount() > 0 && texture_;
    quads_.colored = layer->colorKeyCount() >= 2;
    // n caps the quads at the live count, and the loops stop once that many alive records are
    // seen.
    const size_t n = size_t(std::min(liveCount_, maxParticles_));
    growTo(&quads_.vertices, 4 * n);
    growTo(&quads_.indices, 6 * n);
    if (quads_.textured)
        growTo(&quads_.texCoords, 4 * n);
    if (quads_.colored)
        growTo(&quads_.colors, 16 * n);

    if (sortingType_ == SortNone) {
        for (int32_t i = 0; i < maxParticles_ && size_t(quads_.count) < n; ++i)
            if (records_[i].isAlive())
                addQuad(records_[i], *layer, c, sized);
        return quads_.count;
    }
    // The scratch was sized at the last system update; a pool drawn before
    // it, or grown since, gets room here instead of writing past it.
    if (!VelParticlesSystem::ensureScratch(int32_t(n)))
        return 0;
    float* keys = VelParticlesSystem::scratchKeys();
    uint32_t* order = VelParticlesSystem::scratchIndices();
    int32_t sorted = 0;
    for (int32_t i = 0; i < maxParticles_ && size_t(sorted) < n; ++i) {
        if (!records_[i].isAlive())
            continue;
        keys[sorted] = sortKey(records_[i], m);
        order[sorted] = uint32_t(i);
        ++sorted;
    }
    VelParticlesSystem::setScratchCount(sorted);
    // Largest key first, so with the distance keys the farthest particles are drawn first.
    sortByKeyDescending(keys, order, sorted);
    for (int32_t k = 0; k < sorted; ++k)
        addQuad(records_[order[k]], *layer, c, sized);
    return quads_.count;
}

bool VelParticlesPool::bindTexture()
{
    if (!texture_)
        return false;
    texture_->bind();
    return true;
}

void VelParticlesPool::draw()
{
    if (liveCount_ <= 0)
        return;
    double m[16];
    // The modelview is read once; both layers are built in the same view, layer 0 drawn before
    // layer 1.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (uint8_t i = 0; i < 2; ++i) {
        const VelParticlesLayer* layer = this->layer(i);
        // A missing or disabled layer builds 0 quads and is skipped before the layer pointer is
        // used.
        if (buildLayerQuads(i, m) <= 0)
            continue;
        if (quads_.colored) {
            glEnableClientState(GL_COLOR_ARRAY);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            // Without per-particle colours, one colour key gives a constant colour and no key
            // gives white.
            if (layer->colorKeyCount() == 1)
                layer->applyFirstColor();
            else
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        if (quads_.textured && bindTexture()) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnable(GL_TEXTURE_2D);
        } else {
            // When binding fails, textured is cleared so no texture coordinate pointer is set
            // below.
            quads_.textured = false;
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
        layer->applyDepthState();
        applyBlendMode(layer->blending());
        glVertexPointer(3, GL_FLOAT, 0, quads_.vertices.data());
        if (quads_.colored)
            glColorPointer(4, GL_FLOAT, 0, quads_.colors.data());
        if (quads_.textured)
            glTexCoordPointer(2, GL_FLOAT, 0, quads_.texCoords.data());
        // Six 32-bit indices per quad.
        glDrawElements(GL_TRIANGLES, GLsizei(quads_.count * 6), GL_UNSIGNED_INT, quads_.indices.data());
    }
}

/*
 * Turns each vertex of a source mesh into a camera-facing quad. build sizes this mesh to four
 * vertices, two triangles and four UVs per source vertex, stores one random RGBA colour per light
 * in the source's first vertex-colour layer, and writes that colour, premultiplied, into the
 * quad's four corners. update then rebuilds the four corner offsets from the modelview's right and
 * up vectors, places every quad on its light, and runs the flicker slots. build must run before
 * update; while lights_ is zero, update returns at once.
 */
#include "demo/HighwaysBillboardMesh.h"

#include <algorithm>

#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelRandomizer.h"

namespace {

// One UV per corner, in the same order as corners_: corner 0 (-right-up) gets (0,1) and corner 2
// (+right+up) gets (1,0).
constexpr float kUVs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// One vertex-colour layer of count entries with that many components.
VelMeshVertexColorsLayer* singleColorLayer(VelMesh* mesh, uint32_t count, uint8_t components)
{
    // If allocating the layer fails, the existing layers are released and the allocation is tried
    // once more; a second failure answers null.
    if (mesh->allocVertexColorLayers(1) < 0) {
        mesh->releaseVertexColorLayers();
        if (mesh->allocVertexColorLayers(1) < 0)
            return nullptr;
    }
    VelMeshVertexColorsLayer* layer = mesh->vertexColorLayer(0);
    if (!layer || layer->alloc(count, components) < 0)
        return nullptr;
    return layer;
}

}  // namespace

HighwaysBillboardMesh::HighwaysBillboardMesh(VelMesh* source, float width)
    : source_(source), halfWidth_(width * 0.5f)
{
}

HighwaysBillboardMesh::~HighwaysBillboardMesh() = default;

int32_t HighwaysBillboardMesh::build()
{
    // lights_ and the slots are reset before any check, so every failing path below leaves update
    // with nothing to do.
    lights_ = 0;
    for (FlickerSlot& slot : slots_)
        slot = FlickerSlot();
    if (!source_)
        return -1;
    // A source without a vertex array counts as zero lights: the mesh is emptied and 0 is
    // returned.
    const uint32_t n = source_->vertices() ? source_->vertexCount() : 0;
    if (n == 0) {
        freeVertices();
        freeTriangles();
        return 0;
    }
    // The colours are written into the source mesh's own first colour layer, which holds n RGBA
    // entries.
    VelMeshVertexColorsLayer* base = singleColorLayer(source_.get(), n, 4);
    // Quad colours have three components per vertex because alpha is folded into RGB by
    // setQuadColor.
    VelMeshVertexColorsLayer* quads = base ? singleColorLayer(this, 4 * n, 3) : nullptr;
    const bool arrays = allocVertices(4 * n) == 0 && allocTriangles(2 * n) == 0;
    if (!quads || !arrays || allocTextureLayers(1) < 0 || !textureLayer(0) ||
        textureLayer(0)->allocUVs(4 * n) < 0) {
        clear();
        return -2;
    }
    VelPoint3I* triangles = this->triangles();
    VelMeshTextureLayer* uvs = textureLayer(0);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t b = int32_t(4 * i);
        // Quad i owns vertices 4i to 4i+3; both triangles share the diagonal from corner 0 to
        // corner 2.
        triangles[2 * i].set(b, b + 2, b + 1);
        triangles[2 * i + 1].set(b, b + 3, b + 2);
        for (uint32_t k = 0; k < 4; ++k)
            uvs->setUV(4 * i + k, kUVs[k][0], kUVs[k][1]);
    }
    // A fixed seed: the flares look the same in every run.
    VelRandomizer random(kSeed);
    float* colours = base->values();
    for (uint32_t i = 0; i < n; ++i) {
        // The draws come in the order a, r, g, b per light, so reordering them changes every
        // colour the seed gives.
        const float a = random.nextFloatBetween(0.12f, 0.24f);
        const float r = random.nextFloatBetween(0.55f, 1.0f);
        const float g = random.nextFloatBetween(0.35f, 0.8f);
        const float b = random.nextFloatBetween(0.05f, 0.35f);
        float* c = colours + 4 * i;
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = a;
    }
    // lights_ is set only after every array is filled, so update never runs over a partly built
    // mesh.
    lights_ = n;
    for (uint32_t i = 0; i < n; ++i)
        setQuadColor(i, 1.0f);
    return 0;
}

// Premultiplies: each corner gets RGB times alpha times factor. Example: (1, 0.5, 0.2, 0.2) with
// factor 0.5 gives alpha 0.1 and RGB (0.1, 0.05, 0.02). light must be below lights_ with both
// layers as build left them.
void HighwaysBillboardMesh::setQuadColor(uint32_t light, float factor)
{
    const float* c = source_->vertexColorLayer(0)->values() + 4 * light;
    const float a = c[3] * factor;
    float* q = vertexColorLayer(0)->values() + 12 * light;
    for (int k = 0; k < 4; ++k, q += 3) {
        q[0] = a * c[0];
        q[1] = a * c[1];
        q[2] = a * c[2];
    }
}

void HighwaysBillboardMesh::update(const VelGLMatrix4x4* modelview, float dt)
{
    if (!modelview || lights_ == 0)
        return;
    // The source may have changed since the build: touch only what both
    // still hold.
    const VelMeshVertexColorsLayer* base = source_->vertexColorLayer(0);
    const VelMeshVertexColorsLayer* quads = vertexColorLayer(0);
    if (!source_->vertices() || source_->vertexCount() < lights_ || !vertices() || vertexCount() < 4 * lights_ ||
        !base || base->isEmpty() || base->count() < lights_ || base->components() != 4 || !quads ||
        quads->isEmpty() || quads->count() < 4 * lights_ || quads->components() != 3)
        return;

    // Example: right (1,0,0), up (0,1,0), h 3.5 give the corners (-3.5,-3.5,0), (3.5,-3.5,0),
    // (3.5,3.5,0) and (-3.5,3.5,0).
    const VelPoint3F right = modelview->rightVector();
    const VelPoint3F up = modelview->upVector();
    const float h = halfWidth_;
    corners_[0].set(-h * (right.x() + up.x()), -h * (right.y() + up.y()), -h * (right.z() + up.z()));
    corners_[1].set(h * (right.x() - up.x()), h * (right.y() - up.y()), h * (right.z() - up.z()));
    corners_[2].set(h * (right.x() + up.x()), h * (right.y() + up.y()), h * (right.z() + up.z()));
    corners_[3].set(h * (up.x() - right.x()), h * (up.y() - right.y()), h * (up.z() - right.z()));
    const VelPoint3F* centres = source_->vertices();
    VelPoint3F* v = vertices();
    // Every quad is its light's centre plus the same four offsets, since the offsets depend only
    // on the view.
    for (uint32_t i = 0; i < lights_; ++i) {
        for (int k = 0; k < 4; ++k)
            v[4 * i + k].set(centres[i].x() + corners_[k].x(), centres[i].y() + corners_[k].y(),
                             centres[i].z() + corners_[k].z());
    }

    // Expired slots are freed first so the pass below refills them in the same call, and their
    // light returns to full colour.
    for (FlickerSlot& slot : slots_) {
        if (slot.light < 0)
            continue;
        slot.seconds -= dt;
        if (slot.seconds <= 0.0f) {
            setQuadColor(uint32_t(slot.light), 1.0f);
            slot = FlickerSlot();
        }
    }
    // Without a shared randomizer, freed slots stay free until a later update.
    VelRandomizer* random = VelRandomizer::shared();
    if (!random)
        return;
    for (FlickerSlot& slot : slots_) {
        if (slot.light >= 0)
            continue;
        // A slot may pick a light that another slot is already dimming; whichever slot expires
        // first restores it to full colour.
        slot.light = random->nextInt(int32_t(lights_));
        slot.seconds = random->nextFloatBetween(0.02f, 0.2f);
        setQuadColor(uint32_t(slot.light), random->nextFloatUpTo(0.5f));
    }
}

/*
 * Builds the tunnel as one mesh of rings joined by strips of triangles. The rings come either from
 * the scene's "circle." objects, with the segment count taken from a scene property, or are
 * generated. Each ring keeps its centre, its radius and the radius squared, and build sets its
 * brightness to the mean of its vertex colours. ringAt maps a depth along -z to a ring by dividing
 * by the spacing. setVisibleRange narrows the triangles that triangles() and triangleCount() hand
 * out.
 */
#include "demo/CrashTunnelMesh.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "core/VelPropertyMap.h"
#include "core/VelPropertyValue.h"
#include "demo/CrashTunnel.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

constexpr const char* kRingPrefix = "circle.";
// Must stay equal to the length of kRingPrefix.
constexpr size_t kRingPrefixLength = 7;
constexpr const char* kSegmentsProperty = "num_circuit_vertices";

void warn(const std::string& what)
{
    CrashTunnel::report().miss(what);
}

// The ring number after "circle.", or -1 when there is none in range.
// "circle.7x" reads as 7, as a scan of the number would.
long ringNumber(const char* name)
{
    const char* digits = name + kRingPrefixLength;
    char* end = nullptr;
    // errno is cleared so that an ERANGE comes from this call only; "circle." or "circle.-3" gives
    // -1.
    errno = 0;
    const long n = std::strtol(digits, &end, 10);
    if (end == digits || errno == ERANGE || n < 0)
        return -1;
    return n;
}

// The segment count of the scene property: a number from 1 to 65535, else 0.
uint16_t readSegments(VelScene3D* scene)
{
    VelPropertyMap* properties = scene->properties();
    const VelPropertyValue* value = properties ? properties->value(kSegmentsProperty) : nullptr;
    if (!value) {
        warn(std::string("no \"") + kSegmentsProperty + "\" property");
        return 0;
    }
    double n = 0.0;
    // Ints are taken as they are and floats are truncated, so 12.9 reads as 12; any other type
    // becomes NaN.
    if (value->type() == VelPropertyValue::TypeInt)
        n = value->toInt();
    else if (value->type() == VelPropertyValue::TypeFloat)
        n = std::trunc(double(value->toFloat()));
    else
        n = std::numeric_limits<double>::quiet_NaN();
    // Written as a negated test so that NaN fails it too.
    if (!(n >= 1.0 && n <= 65535.0)) {
        warn(std::string("\"") + kSegmentsProperty + "\" is not a segment count from 1 to 65535");
        return 0;
    }
    return uint16_t(n);
}

}  // namespace

CrashTunnelMesh::CrashTunnelMesh(VelScene3D* scene)
{
    readRings(scene);
}

CrashTunnelMesh::CrashTunnelMesh(uint32_t rings, uint16_t segments, float spacing, float radius)
{
    makeRings(rings, segments, spacing, radius);
}

VelPoint3I* CrashTunnelMesh::triangles()
{
    // Points at the first visible triangle, offset by visibleFirst_.
    return triangles_ && visibleCount_ > 0 ? triangles_.get() + visibleFirst_ : nullptr;
}

uint32_t CrashTunnelMesh::triangleCount() const
{
    return triangles_ ? visibleCount_ : 0;
}

bool CrashTunnelMesh::spacingUsable() const
{
    return std::isfinite(spacing_) && spacing_ > 0.0f;
}

void CrashTunnelMesh::readRings(VelScene3D* scene)
{
    // Everything is reset first, so a failed read leaves no rings and no geometry.
    rings_.reset();
    ringCount_ = 0;
    spacing_ = 0.0f;
    segments_ = 0;
    clearGeometry();
    if (!scene) {
        warn("no scene for the tunnel");
        return;
    }
    segments_ = readSegments(scene);

    // The ring count is the number of "circle." objects, so the numbers must run from 0 to count -
    // 1.
    uint32_t count = 0;
    for (const VelObject3D* object : scene->objects())
        if (object->name() && std::strncmp(object->name(), kRingPrefix, kRingPrefixLength) == 0)
            ++count;
    if (count == 0) {
        warn("no ring objects");
        return;
    }
    rings_.reset(new (std::nothrow) CrashTunnelRing[count]);
    if (!rings_)
        return;
    ringCount_ = count;
    for (const VelObject3D* object : scene->objects()) {
        if (!object->name() || std::strncmp(object->name(), kRingPrefix, kRingPrefixLength) != 0)
            continue;
        const long i = ringNumber(object->name());
        // For example, circle.0, circle.1 and circle.5 give a count of 3: circle.5 is skipped and
        // ring 2 stays a gap.
        if (i < 0 || uint64_t(i) >= count)
            continue;
        CrashTunnelRing& ring = rings_[i];
        ring.radius = object->scaleX();
        ring.radiusSquared = ring.radius * ring.radius;
        ring.centre = object->position() ? *object->position() : VelPoint3F();
        ring.brightness = 1.0f;
        ring.filled = true;
    }
    // A single ring is kept, but with no spacing and no geometry.
    if (count < 2) {
        warn("fewer than two rings");
        return;
    }
    uint32_t gaps = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (!rings_[i].filled)
            ++gaps;
    if (gaps > 0)
        warn(std::to_string(gaps) + " rings without a ring object");
    // Only rings 0 and 1 set the spacing that ringAt and setVisibleRange divide by.
    spacing_ = std::fabs(rings_[1].centre.z() - rings_[0].centre.z());
    if (!spacingUsable())
        warn("rings 0 and 1 give no spacing");
    // Built even when the spacing is unusable; ringAt then finds no ring.
    build();
}

void CrashTunnelMesh::makeRings(uint32_t rings, uint16_t segments, float spacing, float radius)
{
    rings_.reset();
    ringCount_ = 0;
    segments_ = segments;
    spacing_ = spacing;
    clearGeometry();
    if (segments == 0)
        warn("no segments: the tunnel has no geometry");
    if (rings == 0)
        return;
    rings_.reset(new (std::nothrow) CrashTunnelRing[rings]);
    if (!rings_)
        return;
    ringCount_ = rings;
    for (uint32_t i = 0; i < rings; ++i) {
        CrashTunnelRing& ring = rings_[i];
        // Centres wander on sines in x and y and step back along -z; for example, ring 4 sits at z
        // = -4 * spacing.
        ring.centre.set(1.1f * std::sin(0.25f * float(i)), 1.1f * std::sin(0.33f * float(i)), -spacing * float(i));
        ring.radius = radius;
        ring.radiusSquared = radius * radius;
        ring.brightness = 1.0f;
        ring.filled = true;
    }
    build();
}

void CrashTunnelMesh::clearGeometry()
{
    freeVertices();
    freeTriangles();
    releaseTextureLayers();
    releaseVertexColorLayers();
    visibleFirst_ = 0;
    visibleCount_ = 0;
}

void CrashTunnelMesh::build()
{
    clearGeometry();
    const uint32_t R = ringCount_;
    const uint32_t S = segments_;
    if (!rings_ || R < 2)
        return;
    if (S == 0)
        return;
    // For example, 50 rings of 32 segments give 50 * 33 = 1650 vertices and 49 * 32 * 2 = 3136
    // triangles; the totals are 64-bit so the check can catch overflow.
    const uint64_t vertexTotal = uint64_t(R) * (S + 1);
    const uint64_t triangleTotal = uint64_t(R - 1) * S * 2;
    if (vertexTotal > std::numeric_limits<uint32_t>::max() || triangleTotal > std::numeric_limits<uint32_t>::max()) {
        warn("too many rings and segments for one mesh");
        return;
    }
    const uint32_t n = uint32_t(vertexTotal);
    // Any failed allocation leaves no geometry at all.
    if (allocVertices(n) < 0 || allocTriangles(uint32_t(triangleTotal)) < 0 || allocTextureLayers(1) < 0 ||
        allocVertexColorLayers(1) < 0) {
        clearGeometry();
        return;
    }
    VelMeshTextureLayer* layer = textureLayers_[0];
    VelMeshVertexColorsLayer* colours = vertexColorLayers_[0];
    if (!layer || !colours || layer->allocUVs(n) < 0 || colours->alloc(n, 3) < 0) {
        clearGeometry();
        return;
    }

    const float step = float(2.0 * M_PI / double(S));
    VelPoint3F* v = vertices_.get();
    VelPoint2F* uv = layer->uvs();
    float* c = colours->values();
    // The phase moves 0.15 per ring so the colour bands twist along the tunnel, and v moves 0.1
    // per ring.
    float phase = 1.0f;
    float along = 0.0f;
    for (uint32_t i = 0; i < R; ++i) {
        CrashTunnelRing& ring = rings_[i];
        // A per-ring brightness factor from 0.45 to 1.15.
        const float bright = 0.8f + 0.35f * std::sin(0.5f * float(i));
        float angle = 0.0f;
        float sum = 0.0f;
        for (uint32_t j = 0; j <= S; ++j) {
            // The last vertex closes the ring on the first one exactly: the
            // summed angle misses 2 pi by a hair, and a seam that far apart
            // lets single pixels of the clear colour through.
            if (j == S)
                *v = *(v - S);
            else
                v->set(ring.centre.x() + ring.radius * std::sin(angle),
                       ring.centre.y() + ring.radius * std::cos(angle), ring.centre.z());
            uv->set(float(j) / float(S), along);
            const float q = angle + phase;
            c[0] = bright * (0.58f + 0.42f * std::sin(q));
            c[1] = bright * (0.58f + 0.42f * std::sin(q + 0.9f));
            c[2] = bright * (0.58f + 0.42f * std::sin(q + 1.8f));
            sum += c[0] + c[1] + c[2];
            ++v;
            ++uv;
            c += 3;
            angle += step;
        }
        // This mean is the brightness that the vents and the big ball take.
        ring.brightness = sum / (3.0f * float(S));
        phase += 0.15f;
        along += 0.1f;
    }

    VelPoint3I* t = triangles_.get();
    for (uint32_t i = 0; i + 1 < R; ++i)
        for (uint32_t j = 0; j < S; ++j) {
            // a and b are vertex j on ring i and on ring i + 1. For example, with S = 4, i = 0 and
            // j = 1, the triangles are (1, 6, 7) and (1, 7, 2).
            const int32_t a = int32_t((S + 1) * i + j);
            const int32_t b = int32_t((S + 1) * (i + 1) + j);
            (t++)->set(a, b, b + 1);
            (t++)->set(a, b + 1, a + 1);
        }
    visibleFirst_ = 0;
    visibleCount_ = triangleCount_;
}

void CrashTunnelMesh::rebuild()
{
    // Only rebuilt when there are rings.
    if (rings_)
        build();
}

CrashTunnelRing* CrashTunnelMesh::ringAt(float depth)
{
    if (!rings_ || !spacingUsable())
        return nullptr;
    const float q = depth / spacing_;
    // Truncation towards zero: anything above -1 is ring 0.
    if (!(q > -1.0f && q < float(ringCount_)))
        return nullptr;
    const uint32_t i = uint32_t(q);
    // A gap left by a missing ring object gives no ring.
    if (i >= ringCount_ || !rings_[i].filled)
        return nullptr;
    return &rings_[i];
}

void CrashTunnelMesh::setVisibleRange(float from, float length)
{
    // Reset first, so every early return leaves nothing visible.
    visibleCount_ = 0;
    if (!triangles_ || ringCount_ < 2 || !spacingUsable())
        return;
    const double first = std::trunc(double(from) / double(spacing_));
    const double count = std::trunc(double(length) / double(spacing_));
    const double pairs = double(ringCount_ - 1);
    if (!std::isfinite(first) || !std::isfinite(count)) {
        visibleFirst_ = 0;
        return;
    }
    // [first, first + count) within the ring pairs [0, R - 1).
    const double lo = std::max(first, 0.0);
    const double hi = std::min(first + count, pairs);
    // Clamped to the R - 1 ring pairs. For example, with R = 10, a spacing of 1, from = 7 and
    // length = 5, pairs 7 to 9 give 2 * S * 2 triangles starting at 7 * S * 2.
    visibleFirst_ = uint32_t(std::min(lo, pairs)) * segments_ * 2;
    if (hi > lo)
        visibleCount_ = uint32_t(hi - lo) * segments_ * 2;
}

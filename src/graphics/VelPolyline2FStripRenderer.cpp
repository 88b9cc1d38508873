/*
 * Turns a 2-D polyline into a ribbon by placing two vertices for each point, half the width to
 * either side. Vertices 2i and 2i+1 belong to point i, and the texture coordinate and RGBA arrays
 * follow the same pairing when their flags are on. setPath retains a polyline and builds it whole;
 * after that, update builds only the points appended since. Before writing, build grows every
 * array to the polyline's capacity through resize. builtCount_ counts the points with valid
 * vertices and size_ the points the arrays have room for; draw submits 2 × builtCount_ vertices as
 * one triangle strip.
 */
#include "graphics/VelPolyline2FStripRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A zeroed array of n elements holding a copy of old's first keep ones.
template <typename T>
std::unique_ptr<T[]> copied(const T* old, size_t keep, size_t n)
{
    // The () value-initialises the array, so elements past the copied ones start zeroed; a failed
    // allocation gives null, which callers check.
    std::unique_ptr<T[]> array(new (std::nothrow) T[n]());
    if (array && old)
        std::copy(old, old + std::min(keep, n), array.get());
    return array;
}

}  // namespace

VelPolyline2FStripRenderer::VelPolyline2FStripRenderer(VelPolyline2F* polyline)
{
    setPath(polyline);
}

VelPolyline2FStripRenderer::~VelPolyline2FStripRenderer()
{
    freeArrays();
    releasePolyline();
}

int8_t VelPolyline2FStripRenderer::init(VelPolyline2F* polyline)
{
    // polyline_ is cleared first, so setPath below never takes its early "already held" return and
    // always retains and rebuilds, even for the same polyline.
    freeArrays();
    releasePolyline();
    colour_.reset();
    width_ = 1.0f;
    clearAllFlags();
    return setPath(polyline);
}

int32_t VelPolyline2FStripRenderer::numDimensions() const
{
    return 2;
}

void VelPolyline2FStripRenderer::releasePolyline()
{
    // The field is emptied before the release, so it never holds a pointer that has already been
    // released.
    VelPolyline2F* old = polyline_;
    polyline_ = nullptr;
    velRelease(old);
}

void VelPolyline2FStripRenderer::fillTexCoords(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i) {
        // u is 0 on the +h side (even vertex) and 1 on the -h side; v is the point index, so point
        // 3 gets (0, 3) and (1, 3).
        texCoords_[2 * i].set(0.0f, float(i));
        texCoords_[2 * i + 1].set(1.0f, float(i));
    }
}

void VelPolyline2FStripRenderer::fillColours(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i) {
        // Each point has eight floats: the RGBA of its even vertex, then the same four for its odd
        // vertex, which the last copy fills.
        float* c = &colours_[8 * size_t(i)];
        if (colour_)
            colour_->writeTo(c);
        else
            std::copy(kWhite, kWhite + 4, c);
        std::copy(c, c + 4, c + 4);
    }
}

void VelPolyline2FStripRenderer::setFlags(uint8_t mask)
{
    VelPolylineRenderer::setFlags(mask);
    // With no room yet nothing is allocated; resize later creates the arrays for whichever flags
    // are set.
    if (size_ == 0)
        return;
    const uint32_t built = std::min(builtCount_, size_);
    // The built points get what build gives them, so the arrays never
    // reach GL with contents nobody wrote.
    if (mask & FlagTextured) {
        texCoords_.reset(new (std::nothrow) VelPoint2F[2 * size_t(size_)]);
        if (texCoords_)
            fillTexCoords(0, built);
    }
    if (mask & FlagColored) {
        // Re-creating replaces any colours set per point by setPointColors with colour_ or white.
        colours_.reset(new (std::nothrow) float[8 * size_t(size_)]());
        if (colours_)
            fillColours(0, built);
    }
}

void VelPolyline2FStripRenderer::clearFlags(uint8_t mask)
{
    VelPolylineRenderer::clearFlags(mask);
    if (mask & FlagTextured)
        texCoords_.reset();
    if (mask & FlagColored)
        colours_.reset();
}

int8_t VelPolyline2FStripRenderer::setPath(VelPath* path)
{
    if (!path) {
        releasePolyline();
        return 0;
    }
    // Both the declared kind and the runtime type are checked, so a path of the polyline kind that
    // is not a VelPolyline2F still gets -1.
    if (path->pathKind() != VelPath::KindPolyline || path->numDimensions() != 2)
        return -1;
    VelPolyline2F* line = dynamic_cast<VelPolyline2F*>(path);
    if (!line)
        return -1;
    if (line == polyline_)
        return 1;
    // The new polyline is retained before the old one is released; rebuildAll's result is not
    // passed on.
    velRetain(line);
    releasePolyline();
    polyline_ = line;
    rebuildAll();
    return 0;
}

int8_t VelPolyline2FStripRenderer::rebuildAll()
{
    if (!polyline_ || polyline_->count() == 0) {
        freeArrays();
        return 1;
    }
    return build(0, polyline_->count());
}

int8_t VelPolyline2FStripRenderer::update()
{
    if (!polyline_ || polyline_->count() == 0) {
        freeArrays();
        return 1;
    }
    const uint32_t n = polyline_->count();
    if (n == builtCount_)
        return 2;
    if (n < builtCount_) {
        // Only the count drops. The kept vertices stay as built, so the new last point keeps the
        // across-both-segments placement it had as an inner point until a rebuild.
        builtCount_ = n;
        return 3;
    }
    // For example, with 5 built and 8 now, build(5, 3) places points 5 to 7 and re-places point 4.
    return build(builtCount_, n - builtCount_);
}

int8_t VelPolyline2FStripRenderer::build(uint32_t first, uint32_t count)
{
    if (!polyline_ || polyline_->count() == 0) {
        freeArrays();
        return 1;
    }
    const uint32_t points = polyline_->count();
    if (first >= points || count == 0)
        return 2;
    // Writes reach vertex 2 × points - 1, so the arrays must cover every point. Growing to the
    // capacity lets appends up to it need no further resize. resize runs while builtCount_ still
    // holds the old count, so it copies only vertices already built.
    if (size_ < polyline_->capacity() && resize(polyline_->capacity()) < 0)
        return -1;
    // This is the whole count, not first + count: points before first are taken as already built.
    builtCount_ = points;
    count = std::min(count, points - first);

    const float h = width_ * 0.5f;
    for (uint32_t i = first; i < first + count; ++i) {
        const VelPoint2F& p = *polyline_->point(i);
        // Rotating these straight up-and-down offsets by the incoming segment's direction turns
        // them perpendicular to it; point 0 on its own keeps the unrotated pair.
        VelPoint2F a(0.0f, h);
        VelPoint2F b(0.0f, -h);
        if (i > 0) {
            const VelPoint2F& q = *polyline_->point(i - 1);
            const VelPoint2F pq(p.x() - q.x(), p.y() - q.y());
            const float theta = pq.angleDegrees();
            a.rotateDegrees(theta, false);
            b.rotateDegrees(theta, false);
            if (i == 1) {
                // Point 0 is placed again with the first segment's direction, replacing its
                // unrotated pair.
                vertices_[0].set(q.x() + a.x(), q.y() + a.y());
                vertices_[1].set(q.x() + b.x(), q.y() + b.y());
            } else {
                // The previous point goes across the sum of its two
                // segments, at the half width (no mitre).
                const VelPoint2F& r = *polyline_->point(i - 2);
                const VelPoint2F both(p.x() - r.x(), p.y() - r.y());
                const float phi = both.angleDegrees();
                VelPoint2F a2(0.0f, h);
                VelPoint2F b2(0.0f, -h);
                a2.rotateDegrees(phi, false);
                b2.rotateDegrees(phi, false);
                vertices_[2 * (i - 1)].set(q.x() + a2.x(), q.y() + a2.y());
                vertices_[2 * (i - 1) + 1].set(q.x() + b2.x(), q.y() + b2.y());
            }
        }
        // The current point uses only its incoming segment until the next point is built.
        vertices_[2 * i].set(p.x() + a.x(), p.y() + a.y());
        vertices_[2 * i + 1].set(p.x() + b.x(), p.y() + b.y());
        if (texCoords_)
            fillTexCoords(i, i + 1);
        if (colours_)
            fillColours(i, i + 1);
    }
    return 0;
}

int8_t VelPolyline2FStripRenderer::resize(uint32_t points)
{
    if (points == size_)
        return 1;
    if (points == 0) {
        freeArrays();
        return 2;
    }
    // Only built points are carried over, at two vertices and eight colour floats each: 10 built
    // resized to 6 keeps 12 vertices and 48 floats.
    const size_t keep = 2 * size_t(std::min(builtCount_, points));
    std::unique_ptr<VelPoint2F[]> vertices = copied(vertices_.get(), keep, 2 * size_t(points));
    // Without room for the points nothing changes: arrays and size stay
    // in step.
    if (!vertices)
        return -1;
    vertices_ = std::move(vertices);
    int8_t result = 0;
    // A flag set while size_ was 0 gets its zeroed array here, copied from null. On failure the
    // array is null while the flag stays set, and build and draw go on without it.
    if (hasFlags(FlagTextured)) {
        texCoords_ = copied(texCoords_.get(), keep, 2 * size_t(points));
        if (!texCoords_)
            result = -2;
    }
    // A failed colour array overrides -2, so -3 is returned when both fail.
    if (hasFlags(FlagColored)) {
        colours_ = copied(colours_.get(), 4 * keep, 8 * size_t(points));
        if (!colours_)
            result = -3;
    }
    // This line is reached even after -2 or -3, since the vertex array already has the new size.
    size_ = points;
    builtCount_ = std::min(builtCount_, points);
    return result;
}

void VelPolyline2FStripRenderer::setColor(const VelColor4F* c)
{
    if (!c) {
        colour_.reset();
        return;
    }
    // An existing copy is overwritten in place. A failed new leaves no own colour, so white is
    // used. Built points' colours change only when fillColours next runs.
    if (colour_)
        colour_->set(c);
    else
        colour_.reset(new (std::nothrow) VelColor4F(c));
}

int32_t VelPolyline2FStripRenderer::setPointColor(uint32_t i, const VelColor4F* c)
{
    return setPointColors(i, 1, c);
}

int32_t VelPolyline2FStripRenderer::setPointColors(uint32_t first, uint32_t count, const VelColor4F* c)
{
    if (first >= builtCount_ || !colours_ || !c || count == 0)
        return -1;
    // The end is summed in 64 bits so first + count cannot wrap: first 5 with count 0xFFFFFFFF
    // clamps to builtCount_.
    const uint32_t end = uint32_t(std::min<uint64_t>(uint64_t(first) + count, builtCount_));
    for (uint32_t i = first; i < end; ++i) {
        float* v = &colours_[8 * size_t(i)];
        c->writeTo(v);
        c->writeTo(v + 4);
    }
    return 0;
}

void VelPolyline2FStripRenderer::freeArrays()
{
    vertices_.reset();
    texCoords_.reset();
    colours_.reset();
    builtCount_ = 0;
    size_ = 0;
}

void VelPolyline2FStripRenderer::draw() const
{
    if (builtCount_ == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (vertices_) {
        glVertexPointer(2, GL_FLOAT, 0, vertices_.get());
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Per-point colours are used only with both the flag and the array; otherwise the whole
        // ribbon takes the own colour, or else white.
        if (hasFlags(FlagColored) && colours_) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, colours_.get());
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            if (colour_)
                colour_->applyGL();
            else
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        // For example, 3 points give 6 vertices, and the strip makes 4 triangles, two per segment.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(2 * builtCount_));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

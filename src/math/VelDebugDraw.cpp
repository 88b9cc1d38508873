/*
 * Draws debug geometry with GL fixed-function client arrays. Rectangles are drawn as a four-vertex
 * triangle fan, vectors and rays as two-colour lines, and the wire sphere as a unit sphere, built
 * once, that is then scaled. Most vertex data lives in local arrays passed by pointer, so each
 * draw call has to happen before its function returns. Helpers in the anonymous namespace set up
 * the arrays, and the public functions add the texture and colour state they need.
 */
#include "math/VelDebugDraw.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace {

// One pole at each end plus seven rings of ten points.
constexpr int kSpherePoints = 72;

// North pole, seven rings of ten points from 67.5 down to -67.5 degrees
// latitude, south pole; each coordinate rounded to three decimals.
std::array<float, kSpherePoints * 3> makeUnitSphere()
{
    std::array<float, kSpherePoints * 3> t{};
    auto put = [&t](int i, double x, double y, double z) {
        t[3 * i] = float(std::round(x * 1000.0) / 1000.0);
        t[3 * i + 1] = float(std::round(y * 1000.0) / 1000.0);
        t[3 * i + 2] = float(std::round(z * 1000.0) / 1000.0);
    };
    // Index 0 is the north pole. Point k of ring r lands at index 1 + 10r + k, so the rings use
    // 1..70 and the south pole takes 71.
    put(0, 0.0, 1.0, 0.0);
    for (int r = 0; r < 7; ++r) {
        // r = 0 gives 67.5 degrees and r = 6 gives -67.5, in steps of 22.5 degrees.
        const double lat = (67.5 - 22.5 * r) * M_PI / 180.0;
        for (int k = 0; k < 10; ++k) {
            const double lon = 36.0 * k * M_PI / 180.0;
            put(1 + 10 * r + k, std::cos(lat) * std::cos(lon), std::sin(lat),
                std::cos(lat) * std::sin(lon));
        }
    }
    put(71, 0.0, -1.0, 0.0);
    return t;
}

// Up one side through both poles and down the opposite longitude.
std::array<GLushort, 16> meridian(int j)
{
    std::array<GLushort, 16> m{};
    m[0] = 0;
    // Down one longitude from the north pole: indices j, j+10, ..., j+60 are point k = j - 1 of
    // rings 0 to 6.
    for (int r = 0; r < 7; ++r)
        m[1 + r] = GLushort(j + 10 * r);
    m[8] = 71;
    // Back up through j + 65 - 10r, which is point k = j + 4 of rings 6 to 0. That is five steps
    // of 36 degrees from k = j - 1, the opposite longitude; for j = 1 the way back goes 66, 56,
    // ..., 6.
    for (int r = 0; r < 7; ++r)
        m[9 + r] = GLushort(j + 65 - 10 * r);
    return m;
}

void drawQuad(const float* xyz, const float* uv)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, xyz);
    // uv may be null, in which case the texture coordinate array keeps whatever state earlier
    // calls left.
    if (uv) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, uv);
    }
    // Four corners in order, drawn as a fan, give the quad's two triangles.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

// One uv pair for each corner, in the same order as the vertex arrays.
constexpr float kQuadTexCoords[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};

void drawLine(const VelPoint3F& from, const VelPoint3F& to)
{
    // The first vertex is green and the second red, both opaque; GL blends between them along the
    // line.
    static const float colors[8] = {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    const float points[6] = {from.x(), from.y(), from.z(), to.x(), to.y(), to.z()};
    // Texturing is turned off so that the line shows only its vertex colours.
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, colors);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
}

}  // namespace

void drawTexturedRectI(int16_t x, int16_t y, int16_t width, int16_t height)
{
    // The corner sums are computed in int and narrowed to GLshort, so results past 32767 wrap.
    const GLshort x1 = GLshort(x + width);
    const GLshort y1 = GLshort(y + height);
    const GLshort xy[8] = {x, y, x1, y, x1, y1, x, y1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, xy);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, kQuadTexCoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void drawTexturedRect(float x, float y, float z, float width, float height)
{
    const float xyz[12] = {x, y, z, x + width, y, z, x + width, y + height, z, x, y + height, z};
    drawQuad(xyz, kQuadTexCoords);
}

void drawRect(float x, float y, float z, float width, float height)
{
    const float xyz[12] = {x, y, z, x + width, y, z, x + width, y + height, z, x, y + height, z};
    glDisable(GL_TEXTURE_2D);
    drawQuad(xyz, nullptr);
}

void drawRect(const VelPoint3F* origin, float width, float height)
{
    if (origin)
        drawRect(origin->x(), origin->y(), origin->z(), width, height);
}

void drawRect(const VelPoint3F* origin, const VelSize2F* size)
{
    if (origin && size)
        drawRect(origin->x(), origin->y(), origin->z(), size->width(), size->height());
}

void drawVector(const VelPoint3F* v, float scale)
{
    // Runs from the origin to v × scale.
    if (v)
        drawLine(VelPoint3F(), VelPoint3F::product(*v, scale));
}

void drawRay(const VelPoint3F* origin, const VelPoint3F* direction, float length)
{
    // Runs from origin to origin + direction × length. The direction is used as given, without
    // normalizing.
    if (origin && direction)
        drawLine(*origin, VelPoint3F::sum(*origin, VelPoint3F::product(*direction, length)));
}

void drawWireSphere(float radius)
{
    // These static tables are built on the first call and reused, so the vertex pointer below
    // stays valid for the draws.
    static const std::array<float, kSpherePoints * 3> unitSphere = makeUnitSphere();
    static const std::array<std::array<GLushort, 16>, 5> meridians = {
        meridian(1), meridian(2), meridian(3), meridian(4), meridian(5)};
    // Indices 1..70 in order, so each run of ten is one latitude ring.
    static const std::array<GLushort, 70> rings = [] {
        std::array<GLushort, 70> r{};
        for (int i = 0; i < 70; ++i)
            r[i] = GLushort(1 + i);
        return r;
    }();

    // Push and pop keep the radius scale from reaching later drawing; the client-array changes
    // below are not undone.
    glPushMatrix();
    glScalef(radius, radius, radius);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, unitSphere.data());
    for (int r = 0; r < 7; ++r)
        glDrawElements(GL_LINE_LOOP, 10, GL_UNSIGNED_SHORT, rings.data() + 10 * r);
    for (const auto& m : meridians)
        glDrawElements(GL_LINE_LOOP, 16, GL_UNSIGNED_SHORT, m.data());
    glPopMatrix();
}

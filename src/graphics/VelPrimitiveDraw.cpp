/*
 * drawRectangle feeds the four corners in as a client vertex array and takes a flat colour,
 * per-corner gradient or white from fillMode. It binds a texture on unit 0 when asked and able,
 * applies the blend mode and draws a four-vertex triangle fan; the other rectangle functions only
 * choose its arguments. Debug vectors share a two-vertex line draw with fixed end colours. The
 * wire sphere draws rings and meridian loops by index into a unit-sphere table built once. Each
 * function sets the client arrays it uses and leaves them that way.
 */
#include "graphics/VelPrimitiveDraw.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <numbers>

#include "math/VelColor4F.h"
#include "app/VelCameraNode.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelTexture.h"

namespace VelPrimitiveDraw {

namespace {

// The one place a rectangle's texture is bound: unit 0, uploaded on first
// use. False sends the caller down the untextured path.
bool bindTexture(VelTexture* texture)
{
    // Both the server and the client unit are selected, so the texture and the coordinate array
    // enabled afterwards both refer to unit 0.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    return texture->bind() == 0;
}

void setCornerColor(float* rgba, const VelColor4F* colour)
{
    // Fills one corner's four floats in the order the colour pointer reads them; callers pass only
    // non-null colours.
    rgba[0] = colour->red();
    rgba[1] = colour->green();
    rgba[2] = colour->blue();
    rgba[3] = colour->alpha();
}

void drawLine(const float* points, int components)
{
    // There is one RGBA per line end. The colour array stays enabled after the draw, so a later
    // draw relying on glColor must disable it, as drawRectangle and drawWireSphere do.
    static constexpr float kLineColors[8] = {0, 1, 0, 1, 1, 0, 0, 1};
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, kLineColors);
    // points holds two vertices of components floats each: 2 for the 2-D vectors and 3 for the 3-D
    // ones.
    glVertexPointer(components, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
}

constexpr int kSphereRings = 7;
constexpr int kSphereRingPoints = 10;
// 72 vertices in all: two poles plus 70 ring points.
constexpr int kSpherePoints = kSphereRings * kSphereRingPoints + 2;

// North pole, seven rings of ten points from 67.5 degrees down in steps of
// 22.5, south pole; coordinates rounded to three decimals.
const std::array<float, kSpherePoints * 3>& sphereVertices()
{
    // Built on the first call only, as a function-local static. y is the polar axis, so the poles
    // are (0, 1, 0) and (0, -1, 0).
    static const std::array<float, kSpherePoints * 3> vertices = [] {
        std::array<float, kSpherePoints * 3> v{};
        auto round3 = [](double x) { return float(std::round(x * 1000.0) / 1000.0); };
        v[1] = 1.0f;
        for (int ring = 1; ring <= kSphereRings; ++ring) {
            // Ring 4 lies on the equator, and a ring's ten points sit 36 degrees of longitude
            // apart, closing the circle.
            const double lat = (90.0 - 22.5 * ring) * std::numbers::pi / 180.0;
            for (int k = 0; k < kSphereRingPoints; ++k) {
                const double lon = 36.0 * k * std::numbers::pi / 180.0;
                // Index 1 + (ring - 1) × 10 + k: ring 1 point 0 is vertex 1 and ring 7 point 9 is
                // vertex 70, leaving 0 and 71 for the poles.
                float* p = &v[size_t(1 + (ring - 1) * kSphereRingPoints + k) * 3];
                p[0] = round3(std::cos(lat) * std::cos(lon));
                p[1] = round3(std::sin(lat));
                p[2] = round3(std::cos(lat) * std::sin(lon));
            }
        }
        v[size_t(kSpherePoints - 1) * 3 + 1] = -1.0f;
        return v;
    }();
    return vertices;
}

}  // namespace

void drawRectangle(const VelRectF& rect, uint8_t fillMode, const VelColor4F* colour1,
                   const VelColor4F* colour2, VelTexture* texture, const float* texCoords,
                   uint8_t blendMode, bool camera2D)
{
    const float x0 = rect.x();
    const float x1 = rect.maxX();
    float y0 = rect.y();
    float y1 = rect.maxY();
    // Without a current camera the y values are used as given.
    if (camera2D) {
        if (const VelCameraNode* camera = VelCameraNode::currentNode()) {
            y0 = camera->convertY(y0);
            y1 = camera->convertY(y1);
        }
    }
    // Fan order. The array stays on the stack until the final glDrawArrays, which is when GL reads
    // the pointer.
    const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);

    // Declared outside the branch, because the colour pointer set below is read only at the final
    // draw.
    float cornerColors[16];
    // Flat wins over the gradient bits, and a null colour draws white.
    if (fillMode & VelDrawStyle::FillFlat) {
        glDisableClientState(GL_COLOR_ARRAY);
        if (colour1)
            glColor4f(colour1->red(), colour1->green(), colour1->blue(), colour1->alpha());
        else
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    } else if (fillMode & (VelDrawStyle::FillHorizontalGradient | VelDrawStyle::FillVerticalGradient)) {
        if (colour1 && colour2) {
            // Corners in order: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
            const bool horizontal = fillMode & VelDrawStyle::FillHorizontalGradient;
            // Horizontal puts colour1 on the max-x edge and colour2 on the min-x edge. Vertical
            // puts colour1 along min y and colour2 along max y. With both bits set, horizontal is
            // used.
            const VelColor4F* perCorner[4] = {horizontal ? colour2 : colour1, colour1,
                                              horizontal ? colour1 : colour2, colour2};
            for (int i = 0; i < 4; ++i)
                setCornerColor(&cornerColors[i * 4], perCorner[i]);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, cornerColors);
        }
    } else {
        // A texture-only fill draws under a white current colour.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // A failed bind falls back to the untextured branch. The clamp-to-edge wrap is set on the
    // texture just bound.
    if ((fillMode & VelDrawStyle::FillTexture) && texture && bindTexture(texture)) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords ? texCoords : kDefaultTexCoords);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    applyBlendMode(blendMode);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void drawStyledRectangle(const VelRectF& rect, const VelDrawStyle* style, bool camera2D)
{
    if (!style)
        return;
    // The style's own texture is drawn with the default texture coordinates.
    drawRectangle(rect, style->fillMode(), style->colorAt(VelDrawStyle::ColorMain),
                  style->colorAt(VelDrawStyle::ColorGradient), style->texture(), nullptr, style->blendMode(),
                  camera2D);
}

void drawTexturedRectangle(const VelRectF& rect, VelTexture* texture, const float* texCoords, bool camera2D)
{
    // Only the texture bit is set, so the colour is white, drawn with alpha blending.
    drawRectangle(rect, VelDrawStyle::FillTexture, nullptr, nullptr, texture, texCoords, VelBlendAlpha,
                  camera2D);
}

void drawTexture(const VelRectF& rect, VelTexture* texture, bool camera2D)
{
    drawTexturedRectangle(rect, texture, nullptr, camera2D);
}

void drawStyledTexture(const VelRectF& rect, VelTexture* texture, const float* texCoords,
                       const VelDrawStyle* style, bool camera2D)
{
    if (!style) {
        drawTexturedRectangle(rect, texture, texCoords, camera2D);
        return;
    }
    // The texture bit is added only for a non-null texture, and this texture is drawn, not the
    // style's.
    const uint8_t fill = style->fillMode() | (texture ? VelDrawStyle::FillTexture : 0);
    drawRectangle(rect, fill, style->colorAt(VelDrawStyle::ColorMain),
                  style->colorAt(VelDrawStyle::ColorGradient), texture, texCoords, style->blendMode(), camera2D);
}

void drawVector(const VelPoint3F* origin, const VelPoint3F* offset)
{
    if (!origin || !offset)
        return;
    const float points[6] = {origin->x(), origin->y(), origin->z(), origin->x() + offset->x(),
                             origin->y() + offset->y(), origin->z() + offset->z()};
    drawLine(points, 3);
}

void drawVectorFromOrigin(const VelPoint3F* tip)
{
    const VelPoint3F origin;
    drawVector(&origin, tip);
}

void drawVector2D(const VelPoint2F* origin, const VelPoint2F* offset)
{
    if (!origin || !offset)
        return;
    const float points[4] = {origin->x(), origin->y(), origin->x() + offset->x(), origin->y() + offset->y()};
    drawLine(points, 2);
}

void drawVectorFromOrigin2D(const VelPoint2F* tip)
{
    const VelPoint2F origin;
    drawVector2D(&origin, tip);
}

void drawWireSphere(float radius)
{
    // The table is a unit sphere; the push and pop keep the scale out of the caller's matrix.
    glPushMatrix();
    glScalef(radius, radius, radius);
    glDisableClientState(GL_NORMAL_ARRAY);
    // With the colour array off, the lines take the current colour.
    glDisableClientState(GL_COLOR_ARRAY);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, sphereVertices().data());

    // Ring r is a closed loop over ten consecutive vertices starting at 1 + r × 10.
    GLushort ring[kSphereRingPoints];
    for (int r = 0; r < kSphereRings; ++r) {
        for (int k = 0; k < kSphereRingPoints; ++k)
            ring[k] = GLushort(1 + r * kSphereRingPoints + k);
        glDrawElements(GL_LINE_LOOP, kSphereRingPoints, GL_UNSIGNED_SHORT, ring);
    }
    // Down one meridian to the south pole and up the opposite one.
    constexpr int kSouth = kSpherePoints - 1;
    // Loop k goes down column k and up column k + 5, 180 degrees of longitude away, so five loops
    // cover all ten columns. For k = 0 the loop visits 0, 1, 11, ..., 61, 71, 66, ..., 6 and
    // closes at the north pole. Its 1 + 7 + 1 + 7 = 16 indices fill loop exactly.
    for (int k = 0; k < kSphereRingPoints / 2; ++k) {
        GLushort loop[16];
        int n = 0;
        loop[n++] = 0;
        for (int r = 0; r < kSphereRings; ++r)
            loop[n++] = GLushort(k + 1 + r * kSphereRingPoints);
        loop[n++] = kSouth;
        for (int r = kSphereRings - 1; r >= 0; --r)
            loop[n++] = GLushort(k + 6 + r * kSphereRingPoints);
        glDrawElements(GL_LINE_LOOP, n, GL_UNSIGNED_SHORT, loop);
    }
    glPopMatrix();
}

}  // namespace VelPrimitiveDraw

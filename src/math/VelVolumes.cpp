/*
 * Draws box wireframes with GL client vertex arrays and gives the sphere its copies and tests.
 * Both box kinds fill the same eight-corner layout and hand it to one shared drawing routine. The
 * sphere tests compare squared distances, so no square root is taken, and the line tests pass on
 * to lineTouchesSphere and segmentTouchesSphere.
 */
#include "math/VelVolumes.h"

#include <GL/gl.h>

#include "math/VelDebugDraw.h"
#include "math/VelMathFunctions.h"

namespace {

// Corner order 0-3 on the bottom face, 4-7 above them.
void drawBoxEdges(const float corners[24])
{
    // The strip walks nine of the twelve edges in one line; the three index pairs add edges 1-2,
    // 5-6 and 4-7, so every edge is drawn once.
    static const GLushort strip[] = {0, 1, 5, 4, 0, 3, 2, 6, 7, 3};
    static const GLushort edges[] = {1, 2, 5, 6, 4, 7};
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawElements(GL_LINE_STRIP, 10, GL_UNSIGNED_SHORT, strip);
    // Each pass draws one pair, starting at edges + 0, + 2 and + 4.
    for (int i = 0; i < 3; ++i)
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_SHORT, edges + 2 * i);
    glPopMatrix();
}

}  // namespace

void VelBox3F::drawWireframe() const
{
    const float x0 = min_.x(), y0 = min_.y(), z0 = min_.z();
    const float x1 = max_.x(), y1 = max_.y(), z1 = max_.z();
    // Corners 0-3 lie at y0 and 4-7 repeat the same x/z pattern at y1, so corner i + 4 sits above
    // corner i.
    const float corners[24] = {x0, y0, z1, x1, y0, z1, x1, y0, z0, x0, y0, z0,
                               x0, y1, z1, x1, y1, z1, x1, y1, z0, x0, y1, z0};
    drawBoxEdges(corners);
}

void VelCube3F::drawEdges() const
{
    const float w = halfWidth(), h = halfHeight(), d = halfDepth();
    // The same layout centred on the origin, so the current GL matrix decides where the cube
    // appears.
    const float corners[24] = {-w, -h, -d, w, -h, -d, w, -h, d, -w, -h, d,
                               -w, h,  -d, w, h,  -d, w, h,  d, -w, h,  d};
    drawBoxEdges(corners);
}

void VelSphereF::set(const VelSphereF* other)
{
    if (other) {
        center_ = other->center_;
        radius_ = other->radius_;
    } else {
        center_.setZero();
        radius_ = 0.0f;
    }
}

void VelSphereF::getCenter(float* x, float* y, float* z) const
{
    if (x)
        *x = center_.x();
    if (y)
        *y = center_.y();
    if (z)
        *z = center_.z();
}

bool VelSphereF::intersectsSphere(const VelSphereF* other) const
{
    if (!other)
        return false;
    const float r = radius_ + other->radius_;
    // Touching counts: radii 1 and 2 with centres 3 apart give 9 >= 9.
    return r * r >= center_.distanceSquared(other->center_);
}

bool VelSphereF::containsPoint(const VelPoint3F* p) const
{
    // A point on the surface counts as inside; a null point gives false.
    return p && radiusSquared() >= center_.distanceSquared(*p);
}

bool VelSphereF::intersectsLine(const VelLine3F* line) const { return lineTouchesSphere(line, this); }

bool VelSphereF::intersectsSegment(const VelLine3F* line) const
{
    return segmentTouchesSphere(line, this);
}

VelPoint3F VelSphereF::surfaceOffset(const VelPoint3F* direction) const
{
    if (!direction)
        return {};
    // Works on a copy, so the caller's direction is left as it was.
    VelPoint3F d(*direction);
    d.normalize();
    d.scale(radius_);
    return d;
}

void VelSphereF::drawDebug() const
{
    // The push and pop keep the translation from affecting later drawing.
    glPushMatrix();
    glTranslatef(center_.x(), center_.y(), center_.z());
    drawWireSphere(radius_);
    glPopMatrix();
}

/*
 * Builds the six clip planes from the GL projection and model-view matrices and normalises each
 * one, so that evaluating a plane gives a true signed distance. It then answers culling queries
 * for points, spheres and boxes. Every query reduces to planeDistance on planes_, so updateFromGL,
 * or copyTo from a filled frustum, must run before any test means anything. A point test is a
 * sphere test with radius zero, and each box form is turned into min and max corners for one
 * shared eight-corner test.
 */
#include "math/VelFrustum.h"

#include <GL/gl.h>

#include <cmath>

#include "math/VelGLMatrix4x4.h"
#include "math/VelVolumes.h"

void VelFrustum::updateFromGL()
{
    // Both GL matrices are read in column order, with row r and column c at c * 4 + r. The triple
    // loop forms c = projection x model-view in that same layout.
    double p[16];
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    double c[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += p[k * 4 + row] * m[col * 4 + k];
            c[col * 4 + row] = s;
        }
    // Row 3 plus or minus row 0 (right, left), 1 (bottom, top), 2 (near, far).
    static const struct {
        int row;
        double sign;
    } rows[6] = {{0, -1.0}, {0, 1.0}, {1, 1.0}, {1, -1.0}, {2, 1.0}, {2, -1.0}};
    // Each plane is row 3 of the combined matrix plus or minus another row. With both matrices the
    // identity, plane 0 is row 3 minus row 0 = (-1, 0, 0, 1), which keeps points with x <= 1.
    for (uint32_t i = 0; i < 6; ++i) {
        for (int k = 0; k < 4; ++k)
            planes_[i][k] = float(c[k * 4 + 3] + rows[i].sign * c[k * 4 + rows[i].row]);
        normalizePlane(i);
    }
}

void VelFrustum::normalizePlane(uint32_t plane)
{
    // Dividing all four coefficients by the length of (a, b, c) keeps the same set of points but
    // makes a*x + b*y + c*z + d a real distance. updateFromGL calls this for each plane it builds.
    float* q = planes_[plane];
    const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    for (int k = 0; k < 4; ++k)
        q[k] /= n;
}

void VelFrustum::copyTo(VelFrustum* dst) const
{
    if (!dst)
        return;
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k)
            dst->planes_[i][k] = planes_[i][k];
}

float VelFrustum::planeDistance(const float* xyz, uint32_t plane) const
{
    return planeDistance(plane, xyz[0], xyz[1], xyz[2]);
}

float VelFrustum::planeDistance(uint32_t plane, float x, float y, float z) const
{
    const float* q = planes_[plane];
    return q[0] * x + q[1] * y + q[2] * z + q[3];
}

bool VelFrustum::isInFrontOfPlane(const VelPoint3F* p, uint32_t plane) const
{
    return isInFrontOfPlane(plane, p->x(), p->y(), p->z());
}

bool VelFrustum::isInFrontOfPlane(uint32_t plane, float x, float y, float z) const
{
    return !(planeDistance(plane, x, y, z) <= 0.0f);
}

bool VelFrustum::containsPoint(const VelPoint3F* p, uint8_t* failingPlane) const
{
    return containsSphere(p, 0.0f, failingPlane);
}

bool VelFrustum::containsPoint(float x, float y, float z, uint8_t* failingPlane) const
{
    return containsSphere(x, y, z, 0.0f, failingPlane);
}

bool VelFrustum::containsSphere(const VelPoint3F* center, float radius,
                                uint8_t* failingPlane) const
{
    if (!center)
        return false;
    return containsSphere(center->x(), center->y(), center->z(), radius, failingPlane);
}

bool VelFrustum::containsSphere(const VelSphereF* sphere, uint8_t* failingPlane) const
{
    return containsSphere(sphere ? sphere->center() : nullptr, sphere ? sphere->radius() : 0.0f,
                          failingPlane);
}

bool VelFrustum::containsSphere(float x, float y, float z, float radius,
                                uint8_t* failingPlane) const
{
    // The first failing plane ends the loop. A centre exactly one radius outside counts as out:
    // with plane (-1, 0, 0, 1), centre x = 1.5 and radius 0.5 give -0.5 <= -0.5, so the sphere is
    // rejected.
    for (uint32_t i = 0; i < 6; ++i)
        if (planeDistance(i, x, y, z) <= -radius) {
            if (failingPlane)
                *failingPlane = uint8_t(i);
            return false;
        }
    if (failingPlane)
        *failingPlane = kNoPlane;
    return true;
}

bool VelFrustum::containsBox(const VelPoint3F* min, const VelPoint3F* max) const
{
    if (!min || !max)
        return false;
    const float xs[2] = {min->x(), max->x()};
    const float ys[2] = {min->y(), max->y()};
    const float zs[2] = {min->z(), max->z()};
    for (uint32_t i = 0; i < 6; ++i) {
        bool allOutside = true;
        // Corner c takes x from bit 0, y from bit 1 and z from bit 2, so c = 5 is (max x, min y,
        // max z). The loop stops at the first corner inside. Swapping min and max on an axis
        // yields the same eight corners.
        for (int c = 0; c < 8 && allOutside; ++c)
            allOutside = planeDistance(i, xs[c & 1], ys[(c >> 1) & 1], zs[c >> 2]) <= 0.0f;
        if (allOutside)
            return false;
    }
    return true;
}

bool VelFrustum::containsBox(const VelBox3F* box) const
{
    return box && containsBox(box->min(), box->max());
}

bool VelFrustum::containsBox(const VelPoint3F* offset, const VelBox3F* box) const
{
    if (!offset || !box)
        return false;
    const VelPoint3F min = VelPoint3F::sum(*offset, *box->min());
    const VelPoint3F max = VelPoint3F::sum(*offset, *box->max());
    return containsBox(&min, &max);
}

bool VelFrustum::containsBox(const VelCube3F* cube) const
{
    if (!cube)
        return false;
    // The cube becomes its centre minus and plus its half extents on each axis; centre x 0 with
    // half width 1 spans x from -1 to 1.
    const VelPoint3F c = cube->center();
    const VelPoint3F h(cube->halfWidth(), cube->halfHeight(), cube->halfDepth());
    const VelPoint3F min = VelPoint3F::difference(c, h);
    const VelPoint3F max = VelPoint3F::sum(c, h);
    return containsBox(&min, &max);
}

float VelFrustum::objectDistance(const VelGLMatrix4x4* matrix, uint32_t plane) const
{
    if (!matrix)
        return 0.0f;
    const float* q = planes_[plane];
    return float(q[0] * matrix->translationX() + q[1] * matrix->translationY() +
                 q[2] * matrix->translationZ() + double(q[3]));
}

/*
 * Wraps GLU's perspective, look-at and projection calls, builds rotation matrices from direction
 * vectors and multiplies them onto the current GL matrix, and inverts 4x4 double matrices by
 * cofactor expansion. The GL helpers act on whatever matrix mode and stack top are current, so the
 * caller selects them first. Matrices are 16 doubles in column order, so each run of four array
 * entries is one column.
 */
#include "math/VelProjection.h"

#include <GL/gl.h>
#include <GL/glu.h>

void perspectiveGL(double fovY, double aspect, double zNear, double zFar)
{
    gluPerspective(fovY, aspect, zNear, zFar);
}

void lookAtGL(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
              double centerZ, double upX, double upY, double upZ)
{
    gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void multiplyBasisGL(const VelPoint3F* zAxis, const VelPoint3F* xAxis, const VelPoint3F* yAxis)
{
    // Any null axis leaves the GL matrix untouched.
    if (!zAxis || !xAxis || !yAxis)
        return;
    // The columns are x, y, z in that order, even though zAxis is the first parameter; the fourth
    // column adds no translation.
    const double m[16] = {xAxis->x(), xAxis->y(), xAxis->z(), 0.0, yAxis->x(), yAxis->y(),
                          yAxis->z(), 0.0,        zAxis->x(), zAxis->y(), zAxis->z(), 0.0,
                          0.0,        0.0,        0.0,        1.0};
    glMultMatrixd(m);
}

void orientTowardsGL(const VelPoint3F* eye, const VelPoint3F* target, const VelPoint3F* up)
{
    // Only target and up are required; without eye, f is just the negated target.
    if (!target || !up)
        return;
    // f = eye - target, the unit vector from the target back to the eye; e.g. eye (0,0,5) and
    // target at the origin give f = (0,0,1).
    VelPoint3F f;
    f.setNegated(*target);
    if (eye)
        f.add(*eye);
    f.normalize();
    VelPoint3F u(*up);
    u.normalize();
    // An up vector that is not perpendicular to the view direction gives
    // a shorter X; normalising it keeps the basis orthonormal.
    VelPoint3F x = u.cross(f);
    x.normalize();
    // Recomputed from f and x so that the up column is exactly perpendicular to both; since both
    // are unit and perpendicular, u needs no normalising. If up is parallel to f, x stays the zero
    // vector and the matrix loses a column.
    u = f.cross(x);
    const double m[16] = {x.x(), x.y(), x.z(), 0.0, u.x(), u.y(), u.z(), 0.0,
                          f.x(), f.y(), f.z(), 0.0, 0.0,   0.0,   0.0,   1.0};
    glMultMatrixd(m);
    // Multiplied after the rotation, so vertices are translated by -eye first and rotated second.
    if (eye)
        glTranslatef(-eye->x(), -eye->y(), -eye->z());
}

int32_t projectGL(double objX, double objY, double objZ, const double* modelView,
                  const double* projection, const int32_t* viewport, double* winX, double* winY,
                  double* winZ)
{
    // GLU's boolean result is mapped to 1 or 0.
    return gluProject(objX, objY, objZ, modelView, projection, viewport, winX, winY, winZ) ? 1 : 0;
}

int32_t unprojectGL(double winX, double winY, double winZ, const double* modelView,
                    const double* projection, const int32_t* viewport, double* objX,
                    double* objY, double* objZ)
{
    return gluUnProject(winX, winY, winZ, modelView, projection, viewport, objX, objY, objZ) ? 1
                                                                                            : 0;
}

int32_t invertMatrix4x4d(const double* src, double* dst)
{
    if (!src || !dst)
        return 0;
    const double* m = src;
    double inv[16];
    // Each inv entry is a cofactor of m, placed transposed so that inv holds the adjugate.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
             m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
             m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
              m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
              m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along m's first row using the matching cofactors inv[0], inv[4], inv[8] and inv[12];
    // e.g. diag(2,2,2,1) gives inv[0] = 4, det = 8 and dst[0] = 0.5.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exactly zero determinant is rejected. dst is written only after this check and only
    // from the local inv, which is what lets src and dst be the same array.
    if (det == 0.0)
        return 0;
    const double f = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        dst[i] = inv[i] * f;
    return 1;
}

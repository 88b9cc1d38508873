/*
 * Holds a 4x4 double matrix and moves it between the object and the GL model-view or projection
 * stacks. It also extracts axes and translation, transforms points and inverts the matrix. The
 * load and multiply calls select the matrix mode first, then read or write m_ in GL's own column
 * order, so nothing is transposed.
 */
#include "math/VelGLMatrix4x4.h"

#include <GL/gl.h>

#include <algorithm>

#include "math/VelMathFunctions.h"
#include "math/VelProjection.h"

void VelGLMatrix4x4::init(const double* m16)
{
    // For null, init clears all sixteen elements, whereas setData leaves them as they were.
    if (m16)
        setData(m16);
    else
        std::fill(m_, m_ + 16, 0.0);
}

void VelGLMatrix4x4::setData(const double* m16)
{
    if (m16)
        std::copy(m16, m16 + 16, m_);
}

void VelGLMatrix4x4::setIdentity()
{
    std::fill(m_, m_ + 16, 0.0);
    m_[0] = m_[5] = m_[10] = m_[15] = 1.0;
}

void VelGLMatrix4x4::setIdentity(bool keepTranslation)
{
    // The translation is saved first because setIdentity overwrites elements 12 to 14.
    const double tx = m_[12], ty = m_[13], tz = m_[14];
    setIdentity();
    if (keepTranslation) {
        m_[12] = tx;
        m_[13] = ty;
        m_[14] = tz;
    }
}

void VelGLMatrix4x4::loadFromGL() { glGetDoublev(GL_MODELVIEW_MATRIX, m_); }
void VelGLMatrix4x4::loadProjectionFromGL() { glGetDoublev(GL_PROJECTION_MATRIX, m_); }

void VelGLMatrix4x4::loadIntoGL() const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m_);
}

void VelGLMatrix4x4::loadProjectionIntoGL() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_);
}

void VelGLMatrix4x4::multiplyGL() const
{
    glMatrixMode(GL_MODELVIEW);
    // GL multiplies the current model-view matrix by this one on the right, so this transform acts
    // on vertices before the existing one.
    glMultMatrixd(m_);
}

void VelGLMatrix4x4::multiplyProjectionGL() const
{
    glMatrixMode(GL_PROJECTION);
    glMultMatrixd(m_);
}

VelPoint3F VelGLMatrix4x4::translation() const
{
    return {float(m_[12]), float(m_[13]), float(m_[14])};
}

void VelGLMatrix4x4::translation(VelPoint3F* out) const
{
    if (out)
        *out = translation();
}

VelPoint3F VelGLMatrix4x4::rightVector() const { return {float(m_[0]), float(m_[4]), float(m_[8])}; }

void VelGLMatrix4x4::rightVector(VelPoint3F* out) const
{
    if (out)
        *out = rightVector();
}

VelPoint3F VelGLMatrix4x4::upVector() const { return {float(m_[1]), float(m_[5]), float(m_[9])}; }

void VelGLMatrix4x4::upVector(VelPoint3F* out) const
{
    if (out)
        *out = upVector();
}

VelPoint3F VelGLMatrix4x4::forwardVector() const
{
    // The GL eye looks down negative z, so the third row is negated to give the direction the
    // viewer faces.
    return {float(-m_[2]), float(-m_[6]), float(-m_[10])};
}

VelPoint3F VelGLMatrix4x4::transformPoint(const VelPoint3F* p) const
{
    return transformPointByMatrix(m_, p);
}

void VelGLMatrix4x4::transformPoint(VelPoint3F* out, const VelPoint3F* p) const
{
    if (out && p)
        *out = transformPoint(p);
}

// m_ is both source and destination; only a helper result of 1 counts as success.
bool VelGLMatrix4x4::invert() { return invertMatrix4x4d(m_, m_) == 1; }

bool VelGLMatrix4x4::invertRotation(bool zeroTranslation)
{
    double* m = m_;
    // This is the determinant of the upper 3x3 part, expanded along column 0 (elements 0 to 2). It
    // is checked before anything is written, so a zero determinant leaves the matrix untouched.
    const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                       m[2] * (m[4] * m[9] - m[5] * m[8]);
    if (det == 0.0)
        return false;
    m[3] = m[7] = m[11] = 0.0;
    // The reciprocal is rounded to float precision before it scales the cofactors.
    const double inv = float(1.0 / det);
    // All nine cofactors go into r before m is written, because each one reads elements that the
    // writes below replace.
    const double r[9] = {
        (m[5] * m[10] - m[6] * m[9]) * inv, (m[2] * m[9] - m[1] * m[10]) * inv,
        (m[1] * m[6] - m[2] * m[5]) * inv,  (m[6] * m[8] - m[4] * m[10]) * inv,
        (m[0] * m[10] - m[2] * m[8]) * inv, (m[2] * m[4] - m[0] * m[6]) * inv,
        (m[4] * m[9] - m[5] * m[8]) * inv,  (m[1] * m[8] - m[0] * m[9]) * inv,
        (m[0] * m[5] - m[1] * m[4]) * inv};
    m[0] = r[0];
    m[1] = r[1];
    m[2] = r[2];
    m[4] = r[3];
    m[5] = r[4];
    m[6] = r[5];
    m[8] = r[6];
    m[9] = r[7];
    m[10] = r[8];
    if (zeroTranslation)
        clearTranslation();
    m[15] = 1.0;
    return true;
}

// One 4x4 matrix of doubles in GL element order (row r, column c at
// c * 4 + r; elements 12 to 14 the translation): the transform of 3-D
// objects and the camera's view. Moves between the engine and the GL
// matrix stacks and answers axes, translation, transformed points and
// inverses. The elements live inside the object, so copies never share.
#pragma once

#include "math/VelPoint.h"

class VelGLMatrix4x4 {
public:
    // All zeros, not the identity.
    VelGLMatrix4x4() = default;
    // Null gives all zeros.
    explicit VelGLMatrix4x4(const double* m16) { init(m16); }
    virtual ~VelGLMatrix4x4() = default;

    // Copies the 16 values, or zeros for null.
    void init(const double* m16);
    double* data() { return m_; }
    const double* data() const { return m_; }
    void setData(const double* m16);
    void setIdentity();
    // The identity, keeping elements 12 to 14 when asked.
    void setIdentity(bool keepTranslation);

    void loadFromGL();
    void loadProjectionFromGL();
    // Leave the matrix mode at GL_MODELVIEW or GL_PROJECTION.
    void loadIntoGL() const;
    void loadProjectionIntoGL() const;
    void multiplyGL() const;
    void multiplyProjectionGL() const;

    VelPoint3F translation() const;
    void translation(VelPoint3F* out) const;
    double* translationData() { return m_ + 12; }
    double translationX() const { return m_[12]; }
    double translationY() const { return m_[13]; }
    double translationZ() const { return m_[14]; }
    void clearTranslation() { m_[12] = m_[13] = m_[14] = 0.0; }

    // Rows 0 and 1 of the rotation part and row 2 negated: for a
    // model-view matrix the viewer's right, up and forward in world space.
    VelPoint3F rightVector() const;
    void rightVector(VelPoint3F* out) const;
    VelPoint3F upVector() const;
    void upVector(VelPoint3F* out) const;
    VelPoint3F forwardVector() const;

    // M x (p, 1) in double, each coordinate rounded to float; no divide by w.
    VelPoint3F transformPoint(const VelPoint3F* p) const;
    void transformPoint(VelPoint3F* out, const VelPoint3F* p) const;

    // The full inverse in place; false and unchanged when singular.
    bool invert();
    // Inverts the upper 3x3 part in place; the translation is kept or
    // zeroed. False and unchanged when that part is singular.
    bool invertRotation(bool zeroTranslation);

private:
    double m_[16] = {};
};

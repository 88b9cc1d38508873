/*
 * Applies the 3-D sprite's property codes, converts pixel sizes to world units, and draws or
 * triangulates its quad. The size setters divide by scaleFactor_, so width() and height() return
 * world units, and setScaleFactor rescales the stored size to keep the pixel size. The rotation is
 * allocated on first use and freed by a null setRotation. draw skips the rotation when it is
 * absent or zero.
 */
#include "scene/VelSprite3D.h"

#include <GL/gl.h>

#include <new>

#include "math/VelFace3F.h"

void VelSprite3D::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    VelSprite::handleMessage(sender, code, index, value);
    if (!value)
        return;
    const auto f = [value] { return *static_cast<const float*>(value); };
    switch (code) {
    case 3:
    case 21:
        position_.set(*static_cast<const VelPoint3F*>(value));
        break;
    // The size codes use the unchecked virtual setters, which divide by the factor, so the
    // geometry is marked stale by hand.
    case 4:
        setSizeFrom(static_cast<const VelSize2F*>(value));
        markGeometryStale();
        break;
    case 6:
        setWidth(f());
        markGeometryStale();
        break;
    case 7:
        setHeight(f());
        markGeometryStale();
        break;
    case 17:
        position_.setX(f());
        break;
    case 18:
        position_.setY(f());
        break;
    case 19:
        position_.setZ(f());
        break;
    case 22:
        setRotationX(f());
        break;
    case 23:
        setRotationY(f());
        break;
    case 24:
        setRotationZ(f());
        break;
    case 25:
        setRotation(static_cast<const VelPoint3F*>(value));
        break;
    case 29:
        setScaleX(f());
        break;
    case 30:
        setScaleY(f());
        break;
    case 32:
        setScale(static_cast<const VelPoint2F*>(value));
        break;
    case 34:
        setScaleUniform(f());
        break;
    default:
        break;
    }
}

void VelSprite3D::setSizeWH(float width, float height)
{
    // For example, 512 by 256 pixels at the default factor of 256 is stored as 2 by 1.
    VelSprite::setSizeWH(width / scaleFactor_, height / scaleFactor_);
}

void VelSprite3D::setSizeFrom(const VelSize2F* size)
{
    if (size)
        setSizeWH(size->width(), size->height());
}

void VelSprite3D::setWidth(float width)
{
    VelSprite::setWidth(width / scaleFactor_);
}

void VelSprite3D::setHeight(float height)
{
    VelSprite::setHeight(height / scaleFactor_);
}

VelPoint3F* VelSprite3D::ensureRotation()
{
    // The rotation is allocated with nothrow. When that fails, null comes back and the callers
    // skip the write.
    if (!rotation_)
        rotation_.reset(new (std::nothrow) VelPoint3F);
    return rotation_.get();
}

void VelSprite3D::setRotation(const VelPoint3F* r)
{
    if (!r) {
        rotation_.reset();
        return;
    }
    if (VelPoint3F* v = ensureRotation())
        v->set(*r);
}

void VelSprite3D::setRotationXYZ(float x, float y, float z)
{
    if (VelPoint3F* v = ensureRotation())
        v->set(x, y, z);
}

void VelSprite3D::setRotationX(float x)
{
    if (VelPoint3F* v = ensureRotation())
        v->setX(x);
}

void VelSprite3D::setRotationY(float y)
{
    if (VelPoint3F* v = ensureRotation())
        v->setY(y);
}

void VelSprite3D::setRotationZ(float z)
{
    if (VelPoint3F* v = ensureRotation())
        v->setZ(z);
}

void VelSprite3D::setScaleFactor(float factor)
{
    if (factor == scaleFactor_)
        return;
    const float old = scaleFactor_;
    scaleFactor_ = factor;
    // A fixed size keeps its world units, so its pixel size changes with the factor.
    if (hasFixedSize())
        return;
    // This calls the base setter directly, because the override would divide a second time. For
    // example, 2 units at factor 256 become 2 × 256 / 512 = 1 unit at factor 512, which is still
    // 512 pixels.
    VelSprite::setSizeWH(width() * old / factor, height() * old / factor);
    markGeometryStale();
}

int8_t VelSprite3D::buildFaces(VelFace3F* faces[2])
{
    if (!faces || !faces[0])
        return -1;
    // The corners are refreshed first so the faces match what draw shows. Both faces lie in the
    // plane z = 0 and split the quad the same way the fan does.
    refreshGeometry();
    const VelPoint2F* c = corners();
    faces[0]->setPoints(c[0].x(), c[0].y(), 0, c[1].x(), c[1].y(), 0, c[2].x(), c[2].y(), 0);
    if (faces[1])
        faces[1]->setPoints(c[0].x(), c[0].y(), 0, c[2].x(), c[2].y(), 0, c[3].x(), c[3].y(), 0);
    return 0;
}

void VelSprite3D::draw()
{
    if (isHidden())
        return;
    refreshGeometry();
    applyDrawState();
    glPushMatrix();
    glTranslatef(position_.x(), position_.y(), position_.z());
    // GL multiplies each call on the right, so vertices are turned about z first, then y, then x.
    if (rotation_ && !rotation_->isZero()) {
        glRotatef(rotation_->x(), 1.0f, 0.0f, 0.0f);
        glRotatef(rotation_->y(), 0.0f, 1.0f, 0.0f);
        glRotatef(rotation_->z(), 0.0f, 0.0f, 1.0f);
    }
    if (scale() && !scale()->isOne())
        glScalef(scaleX(), scaleY(), 1.0f);
    glVertexPointer(2, GL_FLOAT, 0, corners());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
}

/*
 * Applies the 2-D sprite's property codes, hit-tests its top-origin rectangle and draws it. Each
 * message reaches the base sprite first. Size codes then go through the checked setters, so the
 * corners are rebuilt on the next draw. Position, rotation and scale codes write straight into the
 * fields that draw reads. draw refreshes the corners, sets the shared draw state, and flips y to
 * GL's bottom origin before translating, rotating and scaling.
 */
#include "scene/VelSprite2D.h"

#include <GL/gl.h>

#include "app/VelDevice.h"
#include "math/VelInsets.h"
#include "scene/VelCamera.h"

void VelSprite2D::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    VelSprite::handleMessage(sender, code, index, value);
    // A null value has nothing to read, so only the base sprite sees that message.
    if (!value)
        return;
    const auto f = [value] { return *static_cast<const float*>(value); };
    const auto p2 = [value] { return static_cast<const VelPoint2F*>(value); };
    switch (code) {
    case 2:
    case 20:
        position_.set(*p2());
        break;
    case 4:
        setSizeChecked(static_cast<const VelSize2F*>(value));
        break;
    case 6:
        setWidthChecked(f());
        break;
    case 7:
        setHeightChecked(f());
        break;
    case 17:
        position_.setX(f());
        break;
    case 18:
        position_.setY(f());
        break;
    case 24:
        rotation_ = f();
        break;
    case 29:
        setScaleX(f());
        break;
    case 30:
        setScaleY(f());
        break;
    case 32:
        setScale(p2());
        break;
    case 34:
        setScaleUniform(f());
        break;
    case 48:
    case 49:
    // These codes give fractions of the current viewport: 0.5 on a viewport 800 wide puts x at
    // 400. Without a camera both extents are 0, so the position collapses to 0.
    case 50: {
        const VelCamera* camera = VelCamera::current();
        const float w = camera ? camera->viewportWidth() : 0.0f;
        const float h = camera ? camera->viewportHeight() : 0.0f;
        if (code == 48)
            position_.setX(f() * w);
        else if (code == 49)
            position_.setY(f() * h);
        else
            position_.set(p2()->x() * w, p2()->y() * h);
        break;
    }
    default:
        break;
    }
}

bool VelSprite2D::containsPoint(float x, float y) const
{
    // The comparisons are strict: with x 100, width 16, pivot 0.5 and no scale, left is 92, so a
    // point at x 92 counts as outside.
    return left() < x && x < right() && top() < y && y < bottom();
}

bool VelSprite2D::containsPointWithInsets(float x, float y, const VelInsets4F* m) const
{
    if (!m)
        return containsPoint(x, y);
    return left() - m->left() < x && x < right() + m->right() && top() - m->top() < y &&
           y < bottom() + m->bottom();
}

void VelSprite2D::draw()
{
    if (isHidden())
        return;
    refreshGeometry();
    applyDrawState();
    const VelCamera* camera = VelCamera::currentCamera();
    // Without a camera, y is flipped against the display height: 100 on a 480-pixel display
    // becomes 380.
    const float y = camera ? camera->convertY(position_.y())
                           : VelDevice::instance()->displayHeight() - position_.y();
    glPushMatrix();
    glTranslatef(position_.x(), y, 0.0f);
    if (rotation_ != 0.0f)
        glRotatef(rotation_, 0.0f, 0.0f, 1.0f);
    if (scale() && !scale()->isOne())
        glScalef(scaleX(), scaleY(), 1.0f);
    glVertexPointer(2, GL_FLOAT, 0, corners());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glPopMatrix();
}

/*
 * Implements a 2D camera: a viewport rectangle in display coordinates, its aspect ratios and the
 * GL orthographic set-ups that draw into it, together with a process-wide current camera. The
 * viewport starts at the display size from VelDevice. Each size change recomputes aspect_ and
 * inverseAspect_, marks the cached diagonal stale and notifies both projection and view. The
 * current camera is held in a slot through storeCurrentNode with one reference: setCurrent retains
 * it, releaseCurrent releases it, and current() creates a camera of the last requested kind when
 * the slot is empty.
 */
#include "scene/VelCamera.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "app/VelDevice.h"
#include "core/VelPropertyMap.h"
#include "scene/VelCamera3D.h"

namespace {

VelSize2F displaySize()
{
    // Without a device, the size is the default VelSize2F.
    const VelDevice* device = VelDevice::instance();
    return device ? device->displaySize() : VelSize2F();
}

// A zero side gives 0 rather than an infinity or NaN that would reach GL.
float ratio(float a, float b)
{
    return b != 0.0f ? a / b : 0.0f;
}

}  // namespace

VelCamera::VelCamera() : VelCamera(0) {}

VelCamera::VelCamera(uint16_t flags) : flags_(flags)
{
    const VelSize2F display = displaySize();
    viewport_.set(0.0f, 0.0f, display.width(), display.height());
    recomputeAspect();
}

VelCamera::~VelCamera() = default;

int VelCamera::objectType() const
{
    return TypeCamera;
}

int8_t VelCamera::is3D() const
{
    return 0;
}

void VelCamera::makeCurrent()
{
    setCurrent(this);
}

void VelCamera::setViewportSize(float width, float height)
{
    // An unchanged size returns before anything is recomputed or notified.
    if (width == viewport_.width() && height == viewport_.height())
        return;
    viewport_.setWidth(width);
    viewport_.setHeight(height);
    // -1 marks the diagonal stale; diagonal() recomputes it on next use.
    diagonal_ = -1.0f;
    recomputeAspect();
    // The frusta depend on the aspect.
    projectionChanged();
    viewChanged();
}

void VelCamera::setViewport(float x, float y, float width, float height)
{
    setViewportOrigin(x, y);
    setViewportSize(width, height);
}

void VelCamera::setViewportFitted(float x, float y, float width, float height)
{
    const float fixed = fixedAspect_;
    if (fixed > 0.0f) {
        // With fixedAspect_ 4/3 and an area of 1920x1080 (ratio about 1.78), the width becomes
        // 1440 and x moves right by 240, centring the viewport side to side. A wider fixed aspect
        // instead shrinks the height and centres the viewport vertically.
        const float available = width / height;
        if (fixed < available) {
            const float fittedWidth = fixed * height;
            x = std::fma(width - fittedWidth, 0.5f, x);
            width = fittedWidth;
        } else {
            const float fittedHeight = width / fixed;
            y = std::fma(height - fittedHeight, 0.5f, y);
            height = fittedHeight;
        }
    }
    setViewport(x, y, width, height);
}

void VelCamera::fitToDisplay()
{
    const VelSize2F display = displaySize();
    setViewportFitted(0.0f, 0.0f, display.width(), display.height());
}

void VelCamera::setViewportOrigin(float x, float y)
{
    viewport_.origin()->set(x, y);
}

void VelCamera::recomputeAspect()
{
    aspect_ = ratio(viewport_.width(), viewport_.height());
    inverseAspect_ = ratio(viewport_.height(), viewport_.width());
}

float VelCamera::diagonal() const
{
    // The negated test also recomputes when the cached value is NaN.
    if (!(diagonal_ > 0.0f))
        diagonal_ = std::hypot(viewport_.width(), viewport_.height());
    return diagonal_;
}

void VelCamera::setAutoFit(bool on)
{
    if (on)
        flags_ |= FlagAutoFit;
    else
        flags_ &= uint16_t(~FlagAutoFit);
}

float VelCamera::convertY(float y) const
{
    switch (projectionMode_) {
    case ProjectionUnit:
        // In unit projection the top edge is at inverseAspect_, so this flips y to count down from
        // the top.
        return inverseAspect_ - y;
    case ProjectionPixel:
        return viewport_.height() - y;
    default:
        return y;
    }
}

VelPoint2F VelCamera::displayToViewport(const VelPoint2F& p) const
{
    return VelPoint2F(p.x() - viewport_.x(), p.y() - viewport_.y());
}

VelPoint2I VelCamera::displayToViewport(const VelPoint2I& p) const
{
    return VelPoint2I(p.x() - static_cast<int32_t>(viewport_.x()), p.y() - static_cast<int32_t>(viewport_.y()));
}

VelPoint2F VelCamera::viewportToDisplay(const VelPoint2F& p) const
{
    return VelPoint2F(p.x() + viewport_.x(), p.y() + viewport_.y());
}

VelPoint2I VelCamera::viewportToDisplay(const VelPoint2I& p) const
{
    return VelPoint2I(p.x() + static_cast<int32_t>(viewport_.x()), p.y() + static_cast<int32_t>(viewport_.y()));
}

VelPoint2F VelCamera::displayToCurrentViewport(const VelPoint2F& p)
{
    const VelCamera* cam = currentCamera();
    return cam ? cam->displayToViewport(p) : p;
}

VelPoint2F VelCamera::currentViewportToDisplay(const VelPoint2F& p)
{
    const VelCamera* cam = currentCamera();
    return cam ? cam->viewportToDisplay(p) : p;
}

void VelCamera::applyGLViewport() const
{
    const float displayHeight = displaySize().height();
    // GL's viewport origin is at the bottom left, while viewport_ y counts from the top of the
    // display. For example, display height 1080, y 100 and height 500 give a GL y of 480.
    glViewport(GLint(viewport_.x()), GLint(displayHeight - viewport_.height() - viewport_.y()),
               GLsizei(viewport_.width()), GLsizei(viewport_.height()));
}

void VelCamera::applyOrtho(double top, uint8_t mode)
{
    applyGLViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // In unit mode x runs from 0 to 1 and y from 0 to inverseAspect_, so units are square on
    // screen.
    glOrtho(0.0, mode == ProjectionUnit ? 1.0 : double(viewport_.width()), 0.0, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    // convertY reads this mode, so it follows the most recent ortho set-up.
    projectionMode_ = mode;
}

void VelCamera::applyUnitOrtho()
{
    applyOrtho(inverseAspect_, ProjectionUnit);
}

void VelCamera::applyPixelOrtho()
{
    applyOrtho(viewport_.height(), ProjectionPixel);
}

void VelCamera::copyTo(bool keepName, VelCamera* dest) const
{
    if (!dest)
        return;
    dest->setViewport(viewport_.x(), viewport_.y(), viewport_.width(), viewport_.height());
    dest->fixedAspect_ = fixedAspect_;
    dest->projectionMode_ = projectionMode_;
    // The name is copied only when the source has one, with " copy" appended unless keepName is
    // set; otherwise dest keeps its own name.
    if (name_)
        dest->setName(keepName ? name_->c_str() : (*name_ + " copy").c_str());
    dest->flags_ = flags_;
    // The destination's properties are always dropped; if cloning fails, it is left with none.
    dest->deleteProperties();
    if (properties_) {
        VelPropertyMap* copy = nullptr;
        if (properties_->clone(&copy) == 0)
            dest->properties_.reset(copy);
    }
}

void VelCamera::setName(const char* text)
{
    if (!text)
        return;
    if (name_)
        name_->assign(text);
    else
        name_ = std::make_unique<std::string>(text);
}

int VelCamera::createProperties()
{
    // Returns 1 when properties already exist and -1 when allocation fails.
    if (properties_)
        return 1;
    properties_.reset(new (std::nothrow) VelPropertyMap);
    return properties_ ? 0 : -1;
}

void VelCamera::deleteProperties()
{
    properties_.reset();
}

VelCamera* VelCamera::current()
{
    VelCamera* camera = currentCamera();
    return camera ? camera : createCurrent(defaultKind_, defaultFlags_);
}

VelCamera* VelCamera::createCurrent(int8_t kind, uint16_t flags)
{
    // The kind and flags are remembered so that current() can recreate a camera of the same kind
    // later.
    defaultKind_ = kind;
    defaultFlags_ = flags;
    releaseCurrent();
    VelCamera* camera = nullptr;
    // An unknown kind stores null, which leaves the slot empty.
    if (kind == Kind2D)
        camera = new (std::nothrow) VelCamera(flags);
    else if (kind == Kind3D)
        camera = new (std::nothrow) VelCamera3D(flags);
    // The slot takes over the creation reference.
    storeCurrentNode(camera);
    return camera;
}

void VelCamera::setCurrent(VelCamera* cam)
{
    // Setting the camera that is already current does nothing, so it is never retained twice.
    if (cam == currentCamera())
        return;
    releaseCurrent();
    if (!cam)
        return;
    // The camera is retained for the slot before it is fitted.
    storeCurrentNode(velRetain(cam));
    if (cam->isAutoFit())
        cam->fitToDisplay();
}

void VelCamera::releaseCurrent()
{
    VelCamera* old = currentCamera();
    // The slot is emptied before the release, so it never holds a camera whose reference has
    // already been dropped.
    storeCurrentNode(nullptr);
    velRelease(old);
}

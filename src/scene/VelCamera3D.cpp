/*
 * Implements the perspective camera: setters for position, rotation, target, up vector, field of
 * view and clip planes only store values and mark the view or projection as changed. The stored
 * state is turned into GL state later by applyProjection. Position setters route through
 * positionChanged, which forwards to viewChanged, and those change hooks set the stale bits only
 * for frusta that exist. applyProjection then rebuilds the projection, captures the view matrix
 * and refreshes stale frusta. Optional features are heap objects owned by the camera and tied to
 * flag bits by enableFeatures and disableFeatures.
 */
#include "scene/VelCamera3D.h"

#include <GL/gl.h>

#include <cmath>
#include <new>
#include <utility>

#include "math/VelProjection.h"
#include "scene/VelMatrixStack.h"

namespace {

// Animated property codes a camera takes.
enum Code : uint32_t {
    CodePositionXY = 2,
    CodePosition = 3,
    CodePositionX = 17,
    CodePositionY = 18,
    CodePositionZ = 19,
    CodePositionXYAlt = 20,
    CodePositionAlt = 21,
    CodeRotationX = 22,
    CodeRotationY = 23,
    CodeRotationZ = 24,
    CodeRotation = 25,
    CodeFovY = 36,
};

}  // namespace

VelCamera3D::VelCamera3D() : VelCamera3D(0) {}

// The base constructor receives the whole flags word, but enableFeatures acts only on the feature
// bits. Only those bits gain their owned objects here.
VelCamera3D::VelCamera3D(uint16_t flags) : VelCamera(flags)
{
    // The identity start means applyViewMatrix is a no-op until applyProjection captures a real
    // view.
    viewMatrix_.reset(new (std::nothrow) VelGLMatrix4x4);
    if (viewMatrix_)
        viewMatrix_->setIdentity();
    enableFeatures(flags);
}

VelCamera3D::~VelCamera3D()
{
    releaseResources();
}

void VelCamera3D::enableFeatures(uint32_t mask)
{
    if ((mask & FlagProjectionFrustum) && !cameraFrustum_)
        cameraFrustum_ = VelRef<VelFrustum>::adopt(new (std::nothrow) VelFrustum);
    if ((mask & FlagViewFrustum) && !viewFrustum_)
        viewFrustum_ = VelRef<VelFrustum>::adopt(new (std::nothrow) VelFrustum);
    for (auto [bit, move] : {std::pair{FlagPositionMove, &positionMove_}, std::pair{FlagRotationMove, &rotationMove_}}) {
        if (!(mask & bit))
            continue;
        if (!*move)
            move->reset(new (std::nothrow) VelPoint3FTrans);
        if (*move)
            (*move)->progress()->setLoops(1);
    }
    if (mask & FlagLookAt) {
        if (!target_)
            target_.reset(new (std::nothrow) VelPoint3F);
        if (!up_)
            up_.reset(new (std::nothrow) VelPoint3F(0.0f, 1.0f, 0.0f));
    }
    // Only feature bits are added; stale, auto-fit and view-matrix bits in mask are ignored.
    flags_ |= uint16_t(mask & kAllFeatures);
}

void VelCamera3D::disableFeatures(uint32_t mask)
{
    if (mask & FlagProjectionFrustum)
        cameraFrustum_.reset();
    if (mask & FlagViewFrustum)
        viewFrustum_.reset();
    if (mask & FlagPositionMove)
        positionMove_.reset();
    if (mask & FlagRotationMove)
        rotationMove_.reset();
    if (mask & FlagLookAt) {
        target_.reset();
        up_.reset();
    }
    // Stale bits of a removed frustum are left as they are; applyProjection tests the pointer
    // before using them.
    flags_ &= uint16_t(~(mask & kAllFeatures));
}

void VelCamera3D::releaseResources()
{
    disableFeatures(kAllFeatures);
    // The view matrix is not a feature, so only full release frees it; after this applyViewMatrix
    // and applyProjection skip the capture.
    viewMatrix_.reset();
}

void VelCamera3D::handleMessage(VelObject*, uint32_t code, uint32_t, const void* value)
{
    // sender and index are ignored, and a null payload is dropped before any cast.
    if (!value)
        return;
    const auto f = [value] { return *static_cast<const float*>(value); };
    switch (code) {
    case CodePositionXY:
    case CodePositionXYAlt: {
        const auto* p = static_cast<const VelPoint2F*>(value);
        setPositionX(p->x());
        setPositionY(p->y());
        break;
    }
    case CodePosition:
    case CodePositionAlt:
        setPosition(*static_cast<const VelPoint3F*>(value));
        break;
    case CodePositionX:
        setPositionX(f());
        break;
    case CodePositionY:
        setPositionY(f());
        break;
    case CodePositionZ:
        setPositionZ(f());
        break;
    case CodeRotationX:
        setRotationX(f());
        break;
    case CodeRotationY:
        setRotationY(f());
        break;
    case CodeRotationZ:
        setRotationZ(f());
        break;
    case CodeRotation:
        setRotation(*static_cast<const VelPoint3F*>(value));
        break;
    case CodeFovY:
        setFovY(f());
        break;
    default:
        break;
    }
}

void VelCamera3D::projectionChanged()
{
    // With no frustum there is nothing to refresh, so the bit stays clear.
    if (cameraFrustum_)
        flags_ |= FlagProjectionFrustumStale;
}

void VelCamera3D::viewChanged()
{
    if (viewFrustum_)
        flags_ |= FlagViewFrustumStale;
}

void VelCamera3D::setPositionXYZ(float x, float y, float z)
{
    position_.set(x, y, z);
    positionChanged();
}

void VelCamera3D::setPositionArray(const float* xyz)
{
    // A null array leaves the position but still marks the view changed.
    if (xyz)
        position_.setFromArray(xyz);
    positionChanged();
}

void VelCamera3D::setPositionX(float x)
{
    position_.setX(x);
    positionChanged();
}

void VelCamera3D::setPositionY(float y)
{
    position_.setY(y);
    positionChanged();
}

void VelCamera3D::setPositionZ(float z)
{
    position_.setZ(z);
    positionChanged();
}

void VelCamera3D::setPositionXY(float x, float y)
{
    position_.setXY(x, y);
    positionChanged();
}

void VelCamera3D::setPosition(const VelPoint3F& p)
{
    position_.set(p);
    positionChanged();
}

void VelCamera3D::translateX(float dx)
{
    position_.addX(dx);
    positionChanged();
}

void VelCamera3D::translateY(float dy)
{
    position_.addY(dy);
    positionChanged();
}

void VelCamera3D::translateZ(float dz)
{
    position_.addZ(dz);
    positionChanged();
}

void VelCamera3D::translateXY(float dx, float dy)
{
    position_.addXY(dx, dy);
    positionChanged();
}

void VelCamera3D::translate(const VelPoint3F& d)
{
    position_.add(d);
    positionChanged();
}

void VelCamera3D::setRotationXYZ(float x, float y, float z)
{
    rotation_.set(x, y, z);
    viewChanged();
}

void VelCamera3D::setRotationArray(const float* xyz)
{
    if (xyz)
        rotation_.setFromArray(xyz);
    viewChanged();
}

void VelCamera3D::setRotationX(float x)
{
    rotation_.setX(x);
    viewChanged();
}

void VelCamera3D::setRotationY(float y)
{
    rotation_.setY(y);
    viewChanged();
}

void VelCamera3D::setRotationZ(float z)
{
    rotation_.setZ(z);
    viewChanged();
}

void VelCamera3D::setRotation(const VelPoint3F& r)
{
    rotation_.set(r);
    viewChanged();
}

void VelCamera3D::rotateX(float dx)
{
    rotation_.addX(dx);
    viewChanged();
}

void VelCamera3D::rotateY(float dy)
{
    rotation_.addY(dy);
    viewChanged();
}

void VelCamera3D::rotateZ(float dz)
{
    rotation_.addZ(dz);
    viewChanged();
}

void VelCamera3D::rotate(const VelPoint3F& d)
{
    rotation_.add(d);
    viewChanged();
}

void VelCamera3D::setTargetXYZ(float x, float y, float z)
{
    setTarget(VelPoint3F(x, y, z));
}

void VelCamera3D::setTarget(const VelPoint3F& t)
{
    // The target is created even when the look-at flag is clear; applyView uses it only with the
    // flag set.
    if (!target_)
        target_.reset(new (std::nothrow) VelPoint3F);
    if (target_)
        target_->set(t);
    viewChanged();
}

void VelCamera3D::setUpXYZ(float x, float y, float z)
{
    const VelPoint3F up(x, y, z);
    setUp(&up);
}

void VelCamera3D::setUp(const VelPoint3F* up)
{
    // A null up vector changes nothing and does not mark the view.
    if (!up)
        return;
    if (!up_)
        up_.reset(new (std::nothrow) VelPoint3F);
    if (up_)
        up_->set(*up);
    viewChanged();
}

void VelCamera3D::setFovY(float degrees)
{
    fovY_ = degrees;
    // The portrait angle depends on the viewport at this moment, so set the viewport before the
    // field of view.
    computeFovYPortrait();
    viewChanged();
    projectionChanged();
}

void VelCamera3D::computeFovYPortrait()
{
    const float width = viewportWidth();
    const float height = viewportHeight();
    const float longer = width >= height ? width : height;
    const float shorter = width >= height ? height : width;
    // Half the angle is converted from degrees to radians.
    const double t = std::tan(double(fovY_) * 0.5 * 0.017453292519943);
    // The near plane cancels out; without one the tangent is used as is.
    float q = near_ != 0.0f ? float(double(near_) * t) : float(t);
    // Widening by longer/shorter keeps the horizontal extent on the short side. Example: fovY 60,
    // near 1 and an 800x480 viewport give tan 30 = 0.577, then 0.577*800/480 = 0.962, and
    // 2*atan(0.962) is about 87.8 degrees.
    q = q * longer / shorter;
    if (near_ != 0.0f)
        q /= near_;
    fovYPortrait_ = float(2.0f * std::atan(q) * 57.29577951308232);
}

void VelCamera3D::setClipPlanes(float nearPlane, float farPlane)
{
    near_ = nearPlane;
    far_ = farPlane;
    viewChanged();
    projectionChanged();
}

void VelCamera3D::setNearClipPlane(float nearPlane)
{
    near_ = nearPlane;
    viewChanged();
    projectionChanged();
}

void VelCamera3D::setFarClipPlane(float farPlane)
{
    far_ = farPlane;
    viewChanged();
    projectionChanged();
}

void VelCamera3D::drawAxes()
{
    const float f = far_;
    // The three axis lines run from the origin out to the far plane. The vertex array client state
    // stays enabled and texturing stays disabled after the draw.
    const GLfloat vertices[] = {0, 0, 0, f, 0, 0, 0, f, 0, 0, 0, f};
    static const GLushort kPairs[3][2] = {{0, 1}, {0, 2}, {0, 3}};
    static const GLfloat kColors[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    for (int i = 0; i < 3; ++i) {
        glColor4f(kColors[i][0], kColors[i][1], kColors[i][2], kColors[i][3]);
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_SHORT, kPairs[i]);
    }
}

void VelCamera3D::applyViewMatrix()
{
    // This multiplies the matrix captured by the last applyProjection, so it must follow that
    // call.
    if (!(flags_ & FlagViewMatrixOff) && viewMatrix_)
        viewMatrix_->multiplyGL();
}

void VelCamera3D::applyProjection()
{
    applyGLViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspectRatio = aspect();
    // Only a landscape aspect (above 1) uses fovY. Example: an aspect of 480/800 = 0.6 picks
    // fovYPortrait, for example the 87.8 above.
    const float fov = aspectRatio > 1.0f ? fovY() : fovYPortrait();
    perspectiveGL(fov, aspectRatio, near_, far_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Runs while the modelview is identity, so the camera frustum reflects the projection alone.
    if (cameraFrustum_ && (flags_ & FlagProjectionFrustumStale)) {
        cameraFrustum_->updateFromGL();
        flags_ &= uint16_t(~FlagProjectionFrustumStale);
    }
    if (!(flags_ & FlagViewMatrixOff)) {
        // The view is built on a pushed matrix only to read it back into viewMatrix_ and the view
        // frustum. The pop then discards it.
        VelMatrixStack::pushCurrent();
        applyView();
        if (viewMatrix_)
            viewMatrix_->loadFromGL();
        if (viewFrustum_ && (flags_ & FlagViewFrustumStale)) {
            viewFrustum_->updateFromGL();
            flags_ &= uint16_t(~FlagViewFrustumStale);
        }
        VelMatrixStack::popCurrent();
        // Without a current stack the pop restores nothing.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    setProjectionMode(ProjectionPerspective);
}

void VelCamera3D::applyView()
{
    // Look-at needs the flag and both vectors; otherwise the Euler path is used.
    if ((flags_ & FlagLookAt) && target_ && up_) {
        lookAtGL(position_.x(), position_.y(), position_.z(), target_->x(), target_->y(),
                 target_->z(), up_->x(), up_->y(), up_->z());
        return;
    }
    // The negated rotations in X, Z, Y order followed by the negated translation form the inverse
    // of the camera's placement.
    glRotatef(-rotation_.x(), 1.0f, 0.0f, 0.0f);
    glRotatef(-rotation_.z(), 0.0f, 0.0f, 1.0f);
    glRotatef(-rotation_.y(), 0.0f, 1.0f, 0.0f);
    glTranslatef(-position_.x(), -position_.y(), -position_.z());
}

void VelCamera3D::setPositionMove(const VelPoint3F* from, const VelPoint3F* to)
{
    if (positionMove_)
        positionMove_->setPath(from, to);
}

int8_t VelCamera3D::advancePositionMove(bool step, float dt)
{
    if (!positionMove_)
        return -1;
    // Any nonzero state copies the move's current point into the position, which also marks the
    // view. The state is returned as is, and -1 means the feature is off.
    const int8_t state = step ? positionMove_->step(dt) : positionMove_->update(dt);
    if (state != 0)
        setPosition(*positionMove_);
    return state;
}

int8_t VelCamera3D::seekPositionMove(bool byFraction, float value)
{
    if (!positionMove_)
        return -1;
    // byFraction seeks by fraction; otherwise value goes to the move's setPosition.
    const int8_t state = byFraction ? positionMove_->setFraction(value) : positionMove_->setPosition(value);
    if (state != 0)
        setPosition(*positionMove_);
    return state;
}

void VelCamera3D::setRotationMove(const VelPoint3F* from, const VelPoint3F* to)
{
    if (rotationMove_)
        rotationMove_->setPath(from, to);
}

int8_t VelCamera3D::advanceRotationMove(bool step, float dt)
{
    if (!rotationMove_)
        return -1;
    const int8_t state = step ? rotationMove_->step(dt) : rotationMove_->update(dt);
    if (state != 0)
        setRotation(*rotationMove_);
    return state;
}

int8_t VelCamera3D::seekRotationMove(bool byFraction, float value)
{
    if (!rotationMove_)
        return -1;
    const int8_t state = byFraction ? rotationMove_->setFraction(value) : rotationMove_->setPosition(value);
    if (state != 0)
        setRotation(*rotationMove_);
    return state;
}

int8_t VelCamera3D::isMoveFinished() const
{
    // An absent move counts as finished, so a camera with no moves reports 1.
    const bool position = !positionMove_ || positionMove_->progress()->isFinished();
    const bool rotation = !rotationMove_ || rotationMove_->progress()->isFinished();
    return position && rotation ? 1 : 0;
}

void VelCamera3D::copyTo3D(bool keepName, VelCamera3D* dest) const
{
    if (!dest)
        return;
    // The base copy runs first; the setters below then override dest's 3-D state and mark its view
    // and projection changed.
    copyTo(keepName, dest);
    dest->setFovY(fovY_);
    dest->setPosition(position_);
    dest->setRotation(rotation_);
    if (target_)
        dest->setTarget(*target_);
    if (up_)
        dest->setUp(up_.get());
    dest->setClipPlanes(near_, far_);
    for (auto [from, to] : {std::pair{&positionMove_, &dest->positionMove_},
                            std::pair{&rotationMove_, &dest->rotationMove_}}) {
        if (!*from)
            continue;
        // Each source move replaces dest's move with a fresh copy; a move missing in the source
        // leaves dest's as it was.
        to->reset(new (std::nothrow) VelPoint3FTrans);
        if (*to)
            (*to)->copyFrom(from->get());
    }
    if (cameraFrustum_) {
        // dest gets its own new frustum rather than sharing the source's reference.
        dest->cameraFrustum_ = VelRef<VelFrustum>::adopt(new (std::nothrow) VelFrustum);
        cameraFrustum_->copyTo(dest->cameraFrustum_.get());
    }
    if (viewFrustum_) {
        dest->viewFrustum_ = VelRef<VelFrustum>::adopt(new (std::nothrow) VelFrustum);
        viewFrustum_->copyTo(dest->viewFrustum_.get());
    }
}

/*
 * Implements the activity base: per-frame clearing, view-tree ticking and update-manager running,
 * pointer forwarding to the root view, the process-wide current-activity slot with its retain and
 * activation order, and root-view layout and drawing. render and drawUI are separate calls, and
 * drawUI lays out before it draws. The root view, update manager and current slot each hold one
 * reference, which their setters swap.
 */
#include "app/VelActivity.h"

#include <GL/gl.h>

#include <new>
#include <utility>

#include "app/VelCameraNode.h"
#include "app/VelDevice.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"
#include "app/VelViewNode.h"
#include "math/VelColor4F.h"

namespace {

// Holds one reference to the activity it points at; setCurrent is the only code that takes or
// drops it.
VelActivity* currentActivity = nullptr;

}  // namespace

VelActivity::~VelActivity()
{
    // Drops the references the activity holds; the clear colour is owned outright and deleted.
    velRelease(std::exchange(rootView_, nullptr));
    releaseUpdateManager();
    delete clearColor_;
    clearColor_ = nullptr;
}

int8_t VelActivity::render(double dt)
{
    // flags_ starts with this bit set, so the first render after construction draws nothing and
    // only clears the bit; the next call does the work.
    if (flags_ & FlagSkipNextRender) {
        flags_ &= static_cast<uint8_t>(~FlagSkipNextRender);
        return 1;
    }
    if (clearMask_ != 0) {
        if (clearColor_)
            glClearColor(clearColor_->red(), clearColor_->green(), clearColor_->blue(), clearColor_->alpha());
        else
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The write mask is read first so that it is changed only when a depth clear would
        // otherwise leave depth untouched.
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        if ((clearMask_ & GL_DEPTH_BUFFER_BIT) && !depthWrites)
            glDepthMask(GL_TRUE);  // glClear honours the mask; left on deliberately
        glClear(clearMask_);
    }
    // Each temporary reference keeps its object alive if the call drops the activity's own
    // reference.
    if (rootView_)
        VelRef<VelViewNode>(rootView_)->updateTree(dt);
    if (updateManager_)
        VelRef<VelObjectUpdateManager>(updateManager_)->update(this, dt);
    return 0;
}

void VelActivity::didLayoutView()
{
}

void VelActivity::didRelayoutView()
{
}

namespace {

template <typename Fn>
int8_t toRootView(VelViewNode* root, Fn fn)
{
    // A missing or input-disabled root answers 0; a positive handler answer becomes 1, and zero or
    // negative answers become 0.
    if (!root || !root->isInputEnabled())
        return 0;
    // A handler may replace the root view while the event is under way.
    const VelRef<VelViewNode> hold(root);
    return fn(root) > 0 ? 1 : 0;
}

}  // namespace

int8_t VelActivity::pointerMoved(VelPointerState* pointers)
{
    return toRootView(rootView_, [&](VelViewNode* v) { return v->pointerMoved(pointers); });
}

int8_t VelActivity::pointerDown(int32_t button, VelPointerState* pointers)
{
    return toRootView(rootView_, [&](VelViewNode* v) { return v->pointerDown(button, pointers); });
}

int8_t VelActivity::pointerDragged(int32_t button, VelPointerState* pointers)
{
    return toRootView(rootView_, [&](VelViewNode* v) { return v->pointerDragged(button, pointers); });
}

int8_t VelActivity::pointerUp(int32_t button, VelPointerState* pointers)
{
    return toRootView(rootView_, [&](VelViewNode* v) { return v->pointerUp(button, pointers); });
}

int VelActivity::keyDown(VelKey*)
{
    return 0;
}

int VelActivity::keyUp(VelKey*)
{
    return 0;
}

int VelActivity::keyAux(VelKey*)
{
    return 0;
}

int VelActivity::reservedHook1()
{
    return 0;
}

int VelActivity::reservedHook2()
{
    return 0;
}

int VelActivity::windowActivated()
{
    return 0;
}

int VelActivity::windowDeactivated()
{
    return 0;
}

void VelActivity::displaySizeChanged(float, float, float, float, float, float)
{
    // The size arguments are unused; only the auto-fit camera and the root view's layout flag
    // react.
    VelCameraNode* camera = VelCameraNode::currentNode();
    if (camera && camera->isAutoFit())
        camera->fitToDisplay();
    if (rootView_)
        rootView_->setNeedsLayout(true);
}

int VelActivity::activated(bool)
{
    return 0;
}

int VelActivity::deactivated()
{
    return 0;
}

VelActivity* VelActivity::current()
{
    return currentActivity;
}

void VelActivity::setCurrent(VelActivity* activity)
{
    if (activity == currentActivity)
        return;
    if (VelActivity* old = currentActivity) {
        old->deactivated();  // still current while it hears this
        // The slot is cleared before the release, so if that release destroys the old activity,
        // current() never returns it.
        currentActivity = nullptr;
        velRelease(old);
    }
    if (!activity)
        return;
    currentActivity = velRetain(activity);
    // The bit is set only after activated(true) returns, so wasActivated() is still false inside
    // that call; every later activation passes false.
    if (!(activity->flags_ & FlagWasActivated)) {
        activity->activated(true);
        activity->flags_ |= FlagWasActivated;
    } else {
        activity->activated(false);
    }
}

void VelActivity::setClearColor(float r, float g, float b, float a)
{
    // Reuses the colour object when present; a failed allocation leaves it null, which render
    // treats as opaque black.
    if (clearColor_)
        clearColor_->set(r, g, b, a);
    else
        clearColor_ = new (std::nothrow) VelColor4F(r, g, b, a);
}

void VelActivity::setClearMask(uint8_t bits)
{
    // Example: bits 3 gives GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; bits 8 stores only the skip
    // bit and yields a mask of 0.
    if (flags_ == bits)
        return;
    flags_ = bits;
    clearMask_ = 0;
    if (bits & FlagClearColor)
        clearMask_ |= GL_COLOR_BUFFER_BIT;
    if (bits & FlagClearDepth)
        clearMask_ |= GL_DEPTH_BUFFER_BIT;
}

VelObjectUpdateManager* VelActivity::updateManager(bool create)
{
    // Created only when create is true and none exists; null comes back when allocation fails.
    if (!updateManager_ && create)
        updateManager_ = new (std::nothrow) VelObjectUpdateManager;
    return updateManager_;
}

void VelActivity::setUpdateManager(VelObjectUpdateManager* manager)
{
    // Retains before releasing, so passing the current manager again does not free it.
    VelObjectUpdateManager* old = updateManager_;
    updateManager_ = velRetain(manager);
    velRelease(old);
}

void VelActivity::releaseUpdateManager()
{
    velRelease(std::exchange(updateManager_, nullptr));
}

void VelActivity::setRootView(VelViewNode* view)
{
    VelViewNode* old = rootView_;
    rootView_ = velRetain(view);
    velRelease(old);
}

void VelActivity::drawUI()
{
    // Held for the whole pass: the hooks may replace the root view.
    const VelRef<VelViewNode> hold(rootView_);
    VelViewNode* root = hold.get();
    if (!root)
        return;
    // A visible root flagged for layout is first fitted to its parent, then the hook runs;
    // didRelayoutView follows only when layoutUntilStable answers true.
    if (!root->isHidden() && root->needsLayout()) {
        root->fillParent();
        didLayoutView();
    }
    if (root->layoutUntilStable())
        didRelayoutView();

    const VelDevice* device = VelDevice::instance();
    const float scale = device ? device->pixelScale() : 1.0f;
    // In a 2-D projection with a pixel scale other than 1, the tree is drawn scaled about a
    // shifted origin. Example: scale 2, outer height 100 and outer y 0 translate by -200 before
    // scaling by 2.
    if (VelCameraNode::isCurrent2D() == 1 && scale != 1.0f) {
        glPushMatrix();
        glTranslatef(0.0f, -(root->outerHeight() + root->outerY()) * scale, 0.0f);
        glScalef(scale, scale, 1.0f);
        root->drawTree(nullptr, nullptr, 255);
        glPopMatrix();
    } else {
        root->drawTree(nullptr, nullptr, 255);
    }
}

/*
 * Saves and restores the GL projection and modelview matrices in two growable arrays that hold 16
 * doubles per level, and keeps one retained current stack behind the static helpers. push reads
 * the matrices with glGetDoublev at the current depth. pop loads them back with glLoadMatrixd,
 * which leaves the matrix mode at the last one loaded.
 */
#include "scene/VelMatrixStack.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

VelMatrixStack::VelMatrixStack() : VelMatrixStack(SaveProjection | SaveModelview) {}

// Unknown bits are masked off, so flags 8 behaves like 0 and saves nothing.
VelMatrixStack::VelMatrixStack(uint32_t flags) : flags_(flags & (SaveProjection | SaveModelview))
{
    // Without memory now, the first push tries again.
    reserve(kInitialCapacity);
}

VelMatrixStack::~VelMatrixStack() = default;

VelMatrixStack::Levels VelMatrixStack::regrown(const Levels& levels, uint32_t newCapacity) const
{
    Levels grown(new (std::nothrow) double[size_t(newCapacity) * kEntrySize]);
    if (grown && levels)
        std::copy_n(levels.get(), size_t(depth_) * kEntrySize, grown.get());
    return grown;
}

int VelMatrixStack::reserve(uint32_t extra)
{
    if (extra == 0)
        return 0;
    // Written as a subtraction so capacity_ + extra cannot overflow; with capacity 65532, extra
    // may be at most 4.
    if (extra > kMaxCapacity - capacity_)
        return -1;
    const uint32_t newCapacity = capacity_ + extra;
    Levels projection;
    Levels modelview;
    if (savesProjection() && !(projection = regrown(projection_, newCapacity)))
        return -1;
    if (savesModelview() && !(modelview = regrown(modelview_, newCapacity)))
        return -1;
    // Both arrays exist before either is replaced, so a failure changes nothing.
    if (savesProjection())
        projection_ = std::move(projection);
    if (savesModelview())
        modelview_ = std::move(modelview);
    capacity_ = newCapacity;
    return 0;
}

int VelMatrixStack::push()
{
    // A full stack grows by kGrowth, so depth 4 of capacity 4 becomes capacity 8; this also
    // retries a failed initial reserve. Refused pushes are always the newest, so the next pops
    // undo them before any saved level.
    if (refused_ > 0 || (depth_ >= capacity_ && reserve(kGrowth) != 0)) {
        // Once one level is lost, deeper ones are too: pops must pair up.
        ++refused_;
        return -1;
    }
    const size_t at = size_t(depth_) * kEntrySize;
    if (projection_)
        glGetDoublev(GL_PROJECTION_MATRIX, projection_.get() + at);
    if (modelview_)
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview_.get() + at);
    ++depth_;
    return 0;
}

int VelMatrixStack::pop()
{
    if (refused_ > 0) {
        --refused_;
        return -2;
    }
    if (depth_ == 0)
        return -1;
    --depth_;
    const size_t at = size_t(depth_) * kEntrySize;
    if (projection_) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection_.get() + at);
    }
    if (modelview_) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelview_.get() + at);
    }
    return 0;
}

void VelMatrixStack::makeCurrent()
{
    // Without this check, releasing current_ could free this object before it is retained again.
    if (current_ == this)
        return;
    velRelease(current_);
    current_ = velRetain(this);
}

void VelMatrixStack::createCurrent(uint32_t flags)
{
    releaseCurrent();
    if (flags != 0)
        current_ = new (std::nothrow) VelMatrixStack(flags);
}

void VelMatrixStack::releaseCurrent()
{
    // The static is cleared before the release, so it never points at a released stack.
    VelMatrixStack* old = current_;
    current_ = nullptr;
    velRelease(old);
}

int VelMatrixStack::pushCurrent()
{
    return current_ ? current_->push() : 0;
}

int VelMatrixStack::popCurrent()
{
    return current_ ? current_->pop() : 0;
}

/*
 * Records strokes from pointer events into heap polylines that it owns and releases. A press runs
 * beginStroke, which drops earlier strokes unless they are kept, creates a stroke through
 * newPolyline and adds the first point. Drags run continueStroke, which adds points only while the
 * drawing flag is set, and a release clears that flag. Each point goes to the delegate, which may
 * move or reject it, before the distance filter checks it.
 */
#include "anim/VelPolyline2FCreator.h"

#include <new>

VelPolyline2FCreator::VelPolyline2FCreator() = default;

VelPolyline2FCreator::VelPolyline2FCreator(uint8_t creatorFlags, uint32_t polylineCapacity, uint8_t polylineFlags)
    : VelPathCreator(creatorFlags), polylineCapacity_(polylineCapacity), polylineFlags_(polylineFlags)
{
}

VelPolyline2FCreator::~VelPolyline2FCreator()
{
    // Releasing the strokes here is what frees them, because the vector holds raw pointers.
    reset();
}

int32_t VelPolyline2FCreator::init(uint32_t polylineCapacity, uint8_t polylineFlags)
{
    polylineCapacity_ = polylineCapacity;
    polylineFlags_ = polylineFlags;
    clearPolylines();
    delegate_ = nullptr;
    return 0;
}

void VelPolyline2FCreator::clearPolylines()
{
    // The vector is emptied before any stroke is released, so polylines_ never holds a released
    // pointer while the loop runs.
    std::vector<VelPolyline2F*> old;
    old.swap(polylines_);
    for (VelPolyline2F* p : old)
        velRelease(p);
}

void VelPolyline2FCreator::reset()
{
    delegate_ = nullptr;
    clearPolylines();
}

int32_t VelPolyline2FCreator::addPolylineSlot()
{
    if (polylines_.empty()) {
        polylines_.push_back(nullptr);
        return 1;
    }
    if (!keepsStrokes())
        return 2;
    polylines_.push_back(nullptr);
    return 0;
}

int32_t VelPolyline2FCreator::newPolyline()
{
    if (addPolylineSlot() < 0)
        return -1;
    // The reused slot's stroke goes now, so a failed allocation leaves the
    // slot empty rather than holding a stroke nobody owns.
    velRelease(polylines_.back());
    polylines_.back() = nullptr;
    VelPolyline2F* line = new (std::nothrow) VelPolyline2F(polylineCapacity_, polylineFlags_);
    if (!line)
        return -2;
    polylines_.back() = line;
    return 0;
}

int8_t VelPolyline2FCreator::addPoint(bool notify, float x, float y)
{
    VelPolyline2F* line = lastPolyline();
    if (!line)
        return -1;
    if (notify && delegate_ && delegate_->willAddPoint(this, &x, &y) < 0)
        return -2;
    const VelPoint2F* last = line->lastPoint();
    // The distance is compared squared, so no root is taken. A fresh stroke has no last point, so
    // its first point is never filtered.
    if (usesDistanceFilter() && last && minDistanceSquared_ > VelPoint2F::lengthSquared(x - last->x(), y - last->y()))
        return 1;
    return line->appendPoint(x, y) < 0 ? -2 : 0;
}

int8_t VelPolyline2FCreator::beginStroke(float x, float y)
{
    if (!isEnabled())
        return 0;
    // The flag is cleared first so that a failed start leaves later drags and the release ignored.
    setBit(FlagDrawing, false);
    if (!keepsStrokes())
        clearPolylines();
    const int32_t created = newPolyline();
    if (created < 0)
        return int8_t(created);
    const int8_t added = addPoint(delegate_ != nullptr, x, y);
    if (added < 0)
        return added;
    setBit(FlagDrawing, true);
    return added;
}

int8_t VelPolyline2FCreator::continueStroke(float x, float y)
{
    if (!isEnabled() || !isDrawing())
        return 0;
    return addPoint(delegate_ != nullptr, x, y);
}

int8_t VelPolyline2FCreator::endStroke()
{
    if (!isEnabled() || !isDrawing())
        return 0;
    // This answers 1 only when a stroke was actually ended.
    setBit(FlagDrawing, false);
    return 1;
}

int8_t VelPolyline2FCreator::pointerDown(int32_t, const VelPointerState* state)
{
    return state ? beginStroke(float(state->lastX()), float(state->lastY())) : 0;
}

int8_t VelPolyline2FCreator::pointerDragged(int32_t, const VelPointerState* state)
{
    return state ? continueStroke(float(state->lastX()), float(state->lastY())) : 0;
}

int8_t VelPolyline2FCreator::pointerUp(int32_t, const VelPointerState*)
{
    return endStroke();
}

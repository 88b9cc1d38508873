// Records pointer strokes as 2-D polylines: a press starts a stroke,
// drags append points (thinned by the minimum distance when the filter is
// on, vetted by the delegate), a release ends it. Without the keep flag
// only the current stroke is held.
#pragma once

#include <cstdint>
#include <vector>

#include "anim/VelPathCreator.h"
#include "anim/VelPolyline2F.h"
#include "anim/VelPolyline2FCreatorDelegate.h"
#include "app/VelPointerState.h"

class VelPolyline2FCreator : public VelPathCreator {
public:
    // Creator flags 0, strokes of capacity 200 without tables flags.
    VelPolyline2FCreator();
    VelPolyline2FCreator(uint8_t creatorFlags, uint32_t polylineCapacity, uint8_t polylineFlags);
    ~VelPolyline2FCreator() override;

    // Capacity and table flags of new strokes; forgets strokes and delegate.
    int32_t init(uint32_t polylineCapacity, uint8_t polylineFlags);

    void setDelegate(VelPolyline2FCreatorDelegate* delegate) { delegate_ = delegate; }
    VelPolyline2FCreatorDelegate* delegate() const { return delegate_; }

    uint32_t polylineCount() const { return uint32_t(polylines_.size()); }
    uint32_t polylineCapacity() const { return polylineCapacity_; }
    uint8_t polylineFlags() const { return polylineFlags_; }
    VelPolyline2F* polyline(uint32_t i) const { return i < polylines_.size() ? polylines_[i] : nullptr; }
    VelPolyline2F* lastPolyline() const { return polylines_.empty() ? nullptr : polylines_.back(); }

    // Releases every stroke.
    void clearPolylines();
    // Delegate none, then clearPolylines.
    void reset();

    // Room for a stroke: 1 the first slot; 2 the last slot is reused
    // (strokes not kept); 0 a new slot (strokes kept).
    int32_t addPolylineSlot();
    // A new stroke in the slot, replacing (and releasing) what was there:
    // 0; -1 when no slot; -2 when the stroke cannot be allocated (the slot
    // left empty).
    int32_t newPolyline();

    // Appends to the newest stroke: 0; 1 skipped by the distance filter;
    // -1 no stroke; -2 vetoed by the delegate or no room.
    int8_t addPoint(bool notify, float x, float y);
    int8_t beginStroke(float x, float y);
    int8_t continueStroke(float x, float y);
    int8_t endStroke();

    // An owner's pointer input at the state's last position; the button is
    // not looked at.
    int8_t pointerDown(int32_t button, const VelPointerState* state);
    int8_t pointerDragged(int32_t button, const VelPointerState* state);
    int8_t pointerUp(int32_t button, const VelPointerState* state);

private:
    std::vector<VelPolyline2F*> polylines_;
    uint32_t polylineCapacity_ = 200;
    uint8_t polylineFlags_ = 0;
    VelPolyline2FCreatorDelegate* delegate_ = nullptr;
};

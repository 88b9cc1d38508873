// What the application and activities need of a UI view tree. The UI
// toolkit's VelUIView implements it; keeping it here lets the core drive
// views without depending on the toolkit. Also holds the process-wide
// input focus (a weak reference), which the application consults for keys.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

struct VelKey;
class VelPointerState;
struct VelPoint2F;
struct VelRectF;

class VelViewNode : public VelObject {
public:
    // Input: above 0 means consumed.
    virtual int pointerMoved(VelPointerState* pointer) = 0;
    virtual int pointerDown(int32_t button, VelPointerState* pointer) = 0;
    virtual int pointerUp(int32_t button, VelPointerState* pointer) = 0;
    virtual int pointerDragged(int32_t button, VelPointerState* pointer) = 0;
    virtual int keyDown(VelKey* key) = 0;
    virtual int keyUp(VelKey* key) = 0;
    virtual int keyAux(VelKey* key) = 0;

    // Tree operations the activity runs each frame.
    virtual void updateTree(double dt) = 0;
    virtual bool fillParent() = 0;
    virtual bool layoutTree() = 0;  // one pass; true when something changed
    virtual void drawTree(const VelPoint2F* parentOrigin, const VelRectF* clip, uint8_t state) = 0;
    virtual bool isHidden() const = 0;
    virtual bool isInputEnabled() const = 0;
    virtual bool needsLayout() const = 0;
    virtual void setNeedsLayout(bool needs) = 0;
    virtual void setNeedsLayoutRecursive(bool needs) = 0;
    virtual float outerHeight() const = 0;
    virtual float outerY() const = 0;

    // Passes one frame may run before the remaining marks wait for the next
    // frame: a view whose size keeps alternating must not hang the loop.
    static constexpr int kMaxLayoutPasses = 32;
    // Runs layoutTree until a pass reports no change or maxPasses have run;
    // true when any pass changed something.
    bool layoutUntilStable(int maxPasses = kMaxLayoutPasses);

    // The view holding the input focus, null when none or when it is gone.
    static VelViewNode* focusedNode();
    // Replaces the focus holder's target (null clears it).
    static void setFocusedNode(VelViewNode* view);
    // Drops the focus holder's weak reference.
    static void releaseFocusHolder();
};

// One screen of the program. Exactly one activity is current; the
// application renders it once per frame and passes input to it. The base
// class clears with the activity's own colour and mask, ticks its UI view
// tree, runs its update manager, and lays out and draws the tree on request.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelColor4F;
class VelObjectUpdateManager;
class VelPointerState;
class VelViewNode;
struct VelKey;

class VelActivity : public VelObject {
public:
    // The flag byte: clear-mask bits and state share it.
    enum Flag : uint8_t {
        FlagClearColor = 1,
        FlagClearDepth = 2,
        FlagWasActivated = 4,
        FlagSkipNextRender = 8,
    };
    VelActivity() = default;
    ~VelActivity() override;

    // 1: nothing drawn (skipped frame); 0: cleared, ticked and updated.
    // Overrides call it first and stop when it answers 1.
    virtual int8_t render(double dt);
    virtual void didLayoutView();
    virtual void didRelayoutView();

    // Passed to the root view when its input is enabled; 1 when it took them.
    virtual int8_t pointerMoved(VelPointerState* pointers);
    virtual int8_t pointerDown(int32_t button, VelPointerState* pointers);
    virtual int8_t pointerDragged(int32_t button, VelPointerState* pointers);
    virtual int8_t pointerUp(int32_t button, VelPointerState* pointers);
    virtual int keyDown(VelKey* key);
    virtual int keyUp(VelKey* key);
    virtual int keyAux(VelKey* key);

    virtual int reservedHook1();
    virtual int reservedHook2();
    virtual int windowActivated();
    virtual int windowDeactivated();
    // Refits an auto-fit camera and marks the root view for layout.
    virtual void displaySizeChanged(float oldWidth, float oldHeight, float oldScale, float newWidth,
                                    float newHeight, float newScale);
    virtual int activated(bool firstTime);
    virtual int deactivated();

    static VelActivity* current();
    // Deactivates and releases the old current activity, then retains and
    // activates the new one (firstTime on its first activation).
    static void setCurrent(VelActivity* activity);
    void makeCurrent() { setCurrent(this); }

    bool wasActivated() const { return (flags_ & FlagWasActivated) != 0; }
    uint8_t flags() const { return flags_; }
    int16_t tag() const { return tag_; }
    void skipNextRender() { flags_ |= FlagSkipNextRender; }

    void setClearColor(float r, float g, float b, float a);
    const VelColor4F* clearColor() const { return clearColor_; }
    // Replaces the whole flag byte (so also the state bits) and derives the
    // GL clear mask from bits 1 and 2.
    void setClearMask(uint8_t bits);
    uint32_t clearMask() const { return clearMask_; }

    VelViewNode* rootView() const { return rootView_; }
    VelObjectUpdateManager* updateManager(bool create);
    void setUpdateManager(VelObjectUpdateManager* manager);
    void releaseUpdateManager();

    // Fits, lays out (at most VelViewNode::kMaxLayoutPasses passes) and draws the root
    // view tree; render overrides of activities with a UI call it.
    void drawUI();

protected:
    // Retains the new root view and releases the old one.
    void setRootView(VelViewNode* view);

private:
    int16_t tag_ = 0;
    VelViewNode* rootView_ = nullptr;
    VelObjectUpdateManager* updateManager_ = nullptr;
    VelColor4F* clearColor_ = nullptr;
    uint32_t clearMask_ = 0;
    uint8_t flags_ = FlagSkipNextRender;
};

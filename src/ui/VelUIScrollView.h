// Shows a larger content view through its own box. The content moves by
// scroll positions set by code or by messages, by two slider scroll bars,
// or, when enabled, by dragging the content itself.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "ui/VelUISlider.h"
#include "ui/VelUIView.h"

class VelUIScrollView : public VelUIView {
public:
    enum ScrollFlags : uint8_t {
        HorizontalOff = 1,
        VerticalOff = 2,
        PressInside = 4,
        DragMoving = 8,
        BarsWanted = 16,
        DragEnabled = 32,
    };
    static constexpr float kBarThickness = 14.0f;

    VelUIScrollView();
    explicit VelUIScrollView(uint32_t viewFlags);
    explicit VelUIScrollView(const VelRectF& frame);
    VelUIScrollView(const VelRectF& frame, uint32_t viewFlags);
    ~VelUIScrollView() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeScrollView; }
    int pointerDown(int32_t button, VelPointerState* pointer) override;
    int pointerUp(int32_t button, VelPointerState* pointer) override;
    int pointerDragged(int32_t button, VelPointerState* pointer) override;

    // Replaces the content; the old content and any bars leave the children.
    void setContentView(VelUIView* view);
    VelUIView* contentView() const { return content_.get(); }
    VelUIView* editableContentView();

    void setScrollX(bool normalized, float value);
    void setScrollY(bool normalized, float value);
    float scrollX(bool normalized) const;
    float scrollY(bool normalized) const;

    void setHorizontalScrollBarVisible(bool visible);
    void setVerticalScrollBarVisible(bool visible);
    void setShowsScrollBars(bool shows);
    void setDragScrollEnabled(bool enabled);
    bool isDragScrollEnabled() const { return (scrollFlags_ & DragEnabled) != 0; }
    bool isHorizontalScrollEnabled() const { return !(scrollFlags_ & HorizontalOff); }
    bool isVerticalScrollEnabled() const { return !(scrollFlags_ & VerticalOff); }
    bool isDragging() const { return (scrollFlags_ & DragMoving) != 0; }
    uint8_t scrollFlags() const { return scrollFlags_; }
    VelUISlider* horizontalBar() const { return hBar_.get(); }
    VelUISlider* verticalBar() const { return vBar_.get(); }

    // Releases the chosen bar references (the bars stay children).
    void dropScrollBars(bool horizontal, bool vertical);
    void createScrollBars(bool recreate);

    bool beginDrag(const VelPoint2I* pointer);
    int8_t dragBy(const VelPoint2I* delta, const VelPoint2I* offsetFromStart);
    int8_t endDrag();

private:
    void removeBar(VelRef<VelUISlider>* bar);
    VelRef<VelUISlider> makeBar(bool horizontal);
    float horizontalRange() const;
    float verticalRange() const;

    VelRef<VelUIView> content_;
    uint8_t scrollFlags_ = BarsWanted;
    VelRef<VelUISlider> hBar_;
    VelRef<VelUISlider> vBar_;
};

// A scroll view with a row or column content view (arrangeColumn in flags
// chooses the column) showing the bar of its direction; one reference for
// the caller, null without memory.
VelUIScrollView* createScrollList(const VelRectF& frame, uint32_t flags, bool wrap);

// A track with a draggable thumb holding a value between 0 and 1; tells
// weakly held listeners when the value changes. Scroll views use two as
// their scroll bars.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelWeak.h"
#include "ui/VelUIView.h"

class VelUIControl;

class VelUISlider : public VelUIView {
public:
    enum SliderFlags : uint8_t {
        Horizontal = 1,
        ThumbDraggable = 2,
    };
    // Message codes of the value: from and to a horizontal or vertical slider.
    enum Message : uint32_t {
        MessageHorizontal = 46,
        MessageVertical = 47,
    };
    static constexpr int32_t kThumbTag = 1;

    VelUISlider();
    VelUISlider(const VelRectF& frame, uint32_t viewFlags);
    ~VelUISlider() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeSlider; }
    int pointerDragged(int32_t button, VelPointerState* pointer) override;

    // Adds the thumb, or gives it the orientation's gravity and fill.
    void configureThumb();
    void setHorizontal(bool horizontal);
    bool isHorizontal() const { return (sliderFlags_ & Horizontal) != 0; }
    bool isThumbDraggable() const { return (sliderFlags_ & ThumbDraggable) != 0; }
    void setThumbDraggable(bool draggable);
    // 0 when equal; else stored, laid out again and told: 1. Not clamped.
    int32_t setValue(float value);
    int32_t setValue(bool relayout, float value);
    float value() const { return value_; }
    int32_t setThumbRatio(float ratio);
    float thumbRatio() const { return ratio_; }
    VelUIControl* thumb() const;

    // Once per object; null ignored.
    void addListener(VelObject* listener);
    // -1 null, 0 absent, 1 removed.
    int32_t removeListener(VelObject* listener);
    int32_t indexOfListener(VelObject* listener) const;
    // 0 when there were none, else 1.
    int32_t removeAllListeners();
    uint32_t listenerCount() const;
    void notifyListeners();
    // Moves a pressed thumb along the axis by the drag.
    void dragThumb(const VelPoint2I* delta, const VelPoint2I* offset);

private:
    void init();
    float trackLength() const { return isHorizontal() ? contentWidth() : contentHeight(); }
    // Drops the emptied slots once no notification is walking the list.
    void compactListeners();

    uint8_t sliderFlags_ = ThumbDraggable;
    float value_ = 0;
    float ratio_ = 0;
    std::vector<VelWeak<VelObject>> listeners_;
    int notifying_ = 0;
};

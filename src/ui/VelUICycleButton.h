// A control that steps through a list of texts on every click, showing
// the selected one in its label (tag 2) next to an optional icon (tag 1).
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelRef.h"
#include "text/VelStringU16.h"
#include "ui/VelUIControl.h"

class VelFont;
class VelGraphicData;
class VelUIImage;
class VelUILabel;

class VelUICycleButton : public VelUIControl {
public:
    static constexpr int32_t kIconTag = 1;
    static constexpr int32_t kLabelTag = 2;

    VelUICycleButton();
    explicit VelUICycleButton(uint32_t viewFlags);
    explicit VelUICycleButton(const VelRectF& frame);
    VelUICycleButton(const VelRectF& frame, uint32_t viewFlags);
    ~VelUICycleButton() override;

    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeCycleButton; }
    void onRelease() override;

    // -1 for null; 1 when an icon exists; else a picture of the image's kind: 0.
    int32_t setIcon(VelGraphicData* image, uint8_t imageFlags);
    int32_t addLabel(VelFont* font, uint16_t labelFlags);
    void addItem(const char* text, uint32_t escapeFlags);
    // Clamped to the list (-1 for an empty one); shows the item.
    int16_t setSelectedIndex(int32_t index);
    int16_t selectedIndex() const { return selected_; }
    uint32_t itemCount() const { return uint32_t(items_.size()); }
    VelStringU16* itemAt(uint32_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    void selectNext();
    // Empties the list; the index stays.
    void clearItems() { items_.clear(); }

    VelUILabel* label() const;
    VelUIImage* icon() const;
    VelUILabel* editableLabel();
    VelUIImage* editableIcon();

private:
    void init();

    int16_t selected_ = -1;
    std::vector<VelRef<VelStringU16>> items_;
};

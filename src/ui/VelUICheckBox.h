// A control that toggles between checked and unchecked on every click,
// showing the image of its state (tags 1 checked, 2 unchecked) next to
// an optional label (tag 3). The value has changed when the click action runs.
#pragma once

#include <cstdint>

#include "ui/VelUIControl.h"

class VelFont;
class VelGraphicData;
class VelUIImage;
class VelUILabel;

class VelUICheckBox : public VelUIControl {
public:
    enum CheckFlags : uint8_t {
        HasLabel = 1,
        ThemeImages = 2,
        Checked = 4,
    };
    static constexpr int32_t kCheckedImageTag = 1;
    static constexpr int32_t kUncheckedImageTag = 2;
    static constexpr int32_t kLabelTag = 3;

    explicit VelUICheckBox(uint8_t checkFlags);
    VelUICheckBox(uint8_t checkFlags, uint32_t viewFlags);
    explicit VelUICheckBox(const VelRectF& frame);
    VelUICheckBox(const VelRectF& frame, uint8_t checkFlags);
    VelUICheckBox(const VelRectF& frame, uint8_t checkFlags, uint32_t viewFlags);
    ~VelUICheckBox() override;

    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeCheckBox; }
    void onRelease() override;

    // -1 for null or a tag other than 1 and 2; 1 when the part exists; 0.
    int32_t addImage(VelGraphicData* image, uint8_t tag, uint8_t imageFlags);
    // 1 when a label exists; else one is added: 0.
    int32_t addLabel(VelFont* font, uint16_t labelFlags);
    // 2 checked, 1 unchecked, 0 no change (also for values other than 0 and 1).
    int32_t setChecked(int32_t value);
    bool isChecked() const { return (checkFlags_ & Checked) != 0; }
    void toggle();

    VelUILabel* label() const;
    VelUIImage* currentImage() const;
    VelUIImage* editableCurrentImage();
    VelUILabel* editableLabel();
    VelUIView* editableChild(int32_t tag);
    void setChildImageSize(int32_t tag, const VelSize2F& size);
    void setImageSize(const VelSize2F& size);

private:
    void init(uint8_t checkFlags);
    void showCurrentImage();

    uint8_t checkFlags_ = 0;
};

// A push button made of an optional image (tag 1) and an optional title
// label (tag 2), laid out side by side or stacked. createButton makes a
// ready one in one call.
#pragma once

#include <cstdint>

#include "ui/VelUIControl.h"

class VelDrawStyle;
class VelDrawTextStyle;
class VelFont;
class VelTexture;
class VelUIImage;
class VelUILabel;

class VelUIButton : public VelUIControl {
public:
    enum ButtonFlags : uint8_t {
        HasTitle = 1,
        HasImage = 2,
    };
    static constexpr int32_t kImageTag = 1;
    static constexpr int32_t kTitleTag = 2;

    VelUIButton();
    explicit VelUIButton(const VelRectF& frame);
    explicit VelUIButton(uint8_t buttonFlags);
    VelUIButton(uint8_t buttonFlags, uint32_t viewFlags);
    VelUIButton(const VelRectF& frame, uint8_t buttonFlags);
    VelUIButton(const VelRectF& frame, uint8_t buttonFlags, uint32_t viewFlags);
    ~VelUIButton() override;

    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeButton; }

    // 1 when the part exists already; else it is added: 0.
    int32_t addImage(VelTexture* texture, uint8_t imageFlags);
    int32_t addTitle(VelFont* font, uint16_t labelFlags);
    void setImage(VelTexture* texture);
    // The image part stops following the button's size and takes this one.
    void setImageSize(const VelSize2F& size);
    VelUILabel* titleLabel() const;
    VelUIImage* image() const;
    VelUILabel* editableTitleLabel();
    VelUIImage* editableImage();
    uint8_t buttonFlags() const { return buttonFlags_; }

    // The size modes a part takes from its owner's wrap flags.
    static uint32_t partFlagsFor(uint32_t ownerFlags);
    // The alignment of a title beside or under an image.
    static uint8_t titleAlignmentFor(uint32_t ownerFlags);
    // Moves the children with the tags, in that order, to the front.
    static void orderParts(VelUIView* owner, std::initializer_list<int32_t> tags);

private:
    void init(uint8_t buttonFlags);

    uint8_t buttonFlags_ = 0;
};

// A button with the title and image the flags ask for, its click action
// and styles; one reference for the caller, null without memory.
VelUIButton* createButton(const char* text, uint32_t escapeFlags, VelTexture* image, const VelSize2F* size,
                          uint8_t buttonFlags, uint32_t viewFlags, VelObject* target, VelUIControl::Action action,
                          VelDrawStyle* background, VelDrawTextStyle* textStyle, VelFont* font);

/*
 * Shows one of two tagged image children according to a Checked bit, next to an optional label,
 * and flips that bit on each release. Both images stay children. showCurrentImage gives them
 * opposite hidden modes, and currentImage picks the one matching the state for layout and editing.
 * Parts are reordered to checked, unchecked, then label at the front. An image child is made from
 * either a texture or vector data.
 */
#include "ui/VelUICheckBox.h"

#include <new>

#include "graphics/VelGraphicData.h"
#include "graphics/VelTexture.h"
#include "graphics/VelVertexArrayData.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUIButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUITheme.h"
#include "ui/VelUIVectorImage.h"

using namespace VelViewFlags;

VelUICheckBox::VelUICheckBox(uint8_t checkFlags) : VelUIControl()
{
    init(checkFlags);
}

VelUICheckBox::VelUICheckBox(uint8_t checkFlags, uint32_t viewFlags) : VelUIControl(viewFlags)
{
    init(checkFlags);
}

VelUICheckBox::VelUICheckBox(const VelRectF& frame) : VelUIControl(frame)
{
    init(0);
}

VelUICheckBox::VelUICheckBox(const VelRectF& frame, uint8_t checkFlags) : VelUIControl(frame)
{
    init(checkFlags);
}

VelUICheckBox::VelUICheckBox(const VelRectF& frame, uint8_t checkFlags, uint32_t viewFlags)
    : VelUIControl(frame, viewFlags)
{
    init(checkFlags);
}

VelUICheckBox::~VelUICheckBox() = default;

void VelUICheckBox::init(uint8_t checkFlags)
{
    checkFlags_ = checkFlags;
    // Theme images need a current theme at construction time. Without one, ThemeImages adds
    // nothing.
    VelUITheme* theme = VelUITheme::current();
    if ((checkFlags & ThemeImages) && theme) {
        addImage(theme->checkBoxImage(true), kCheckedImageTag, VelUIImage::KeepAspect);
        addImage(theme->checkBoxImage(false), kUncheckedImageTag, VelUIImage::KeepAspect);
        showCurrentImage();
    }
    if (checkFlags & HasLabel)
        addLabel(nullptr, VelUILabel::cacheGeometry);
}

int32_t VelUICheckBox::addImage(VelGraphicData* image, uint8_t tag, uint8_t imageFlags)
{
    // Only tags 1 and 2 are accepted, and a null image returns -1 before anything changes.
    if (!image || (tag != kCheckedImageTag && tag != kUncheckedImageTag))
        return -1;
    if (childWithTag(tag))
        return 1;
    VelUIImage* part = nullptr;
    // The data type decides the view class. A texture gets a bitmap part with size modes from the
    // owner's wrap flags. Vector data gets a vector part that always fills height and matches
    // width. Any other type creates no part but still returns 0.
    if (image->typeId() == VelGraphicData::TypeTexture) {
        part = new (std::nothrow) VelUIBitmapImage(imageFlags, VelUIButton::partFlagsFor(flags()));
        if (part)
            part->setTexture(static_cast<VelTexture*>(image));
    } else if (image->typeId() == VelGraphicData::TypeVertexArrayData) {
        part = new (std::nothrow) VelUIVectorImage(imageFlags, fillHeight | matchWidth);
        if (part)
            part->setVectorData(static_cast<VelVertexArrayData*>(image));
    }
    if (part) {
        part->setTag(tag);
        addChild(part);
        velRelease(part);
    }
    // The reorder and the layout request run even when no part was made.
    VelUIButton::orderParts(this, {kCheckedImageTag, kUncheckedImageTag, kLabelTag});
    setNeedsLayout(true);
    return 0;
}

int32_t VelUICheckBox::addLabel(VelFont* font, uint16_t labelFlags)
{
    if (childWithTag(kLabelTag))
        return 1;
    auto* part = new (std::nothrow) VelUILabel(labelFlags, VelUIButton::partFlagsFor(flags()));
    if (part) {
        part->setTag(kLabelTag);
        part->setClipsChildren(true);
        part->setFont(font);
        part->setAlignment(VelUIButton::titleAlignmentFor(flags()));
        addChild(part);
        velRelease(part);
        VelUIButton::orderParts(this, {kCheckedImageTag, kUncheckedImageTag, kLabelTag});
    }
    setNeedsLayout(true);
    return 0;
}

int32_t VelUICheckBox::setChecked(int32_t value)
{
    int32_t answer = 0;
    // A value other than 0 or 1, or one equal to the current state, returns 0 before visibility or
    // layout is touched. Checking an unchecked box returns 2.
    if (value == 1 && !isChecked()) {
        checkFlags_ |= Checked;
        answer = 2;
    } else if (value == 0 && isChecked()) {
        // Casting the inverted mask to uint8_t keeps the other flag bits of the byte unchanged.
        checkFlags_ &= uint8_t(~Checked);
        answer = 1;
    } else {
        return 0;
    }
    // Visibility is updated only here and in init, so an image added later by addImage keeps its
    // default mode until the state next changes.
    showCurrentImage();
    setNeedsLayout(true);
    return answer;
}

void VelUICheckBox::toggle()
{
    setChecked(isChecked() ? 0 : 1);
}

void VelUICheckBox::onRelease()
{
    // toggle goes through setChecked, so each release swaps the shown image and requests layout.
    toggle();
}

void VelUICheckBox::showCurrentImage()
{
    if (VelUIView* checked = childWithTag(kCheckedImageTag))
        checked->setHidden(isChecked() ? 0 : 1);
    if (VelUIView* unchecked = childWithTag(kUncheckedImageTag))
        unchecked->setHidden(isChecked() ? 1 : 0);
}

VelUILabel* VelUICheckBox::label() const
{
    return static_cast<VelUILabel*>(childWithTag(kLabelTag));
}

VelUIImage* VelUICheckBox::currentImage() const
{
    return static_cast<VelUIImage*>(childWithTag(isChecked() ? kCheckedImageTag : kUncheckedImageTag));
}

VelUIImage* VelUICheckBox::editableCurrentImage()
{
    return static_cast<VelUIImage*>(editableChild(isChecked() ? kCheckedImageTag : kUncheckedImageTag));
}

VelUILabel* VelUICheckBox::editableLabel()
{
    return static_cast<VelUILabel*>(editableChild(kLabelTag));
}

VelUIView* VelUICheckBox::editableChild(int32_t tag)
{
    VelUIView* child = childWithTag(tag);
    if (child)
        child->setNeedsLayout(true);
    setNeedsLayout(true);
    return child;
}

void VelUICheckBox::setChildImageSize(int32_t tag, const VelSize2F& size)
{
    // A missing tag does nothing. Otherwise the size-mode bits are cleared so layoutSubviews stops
    // resizing the child, then its frame size is set.
    VelUIView* child = childWithTag(tag);
    if (!child)
        return;
    child->clearFlags(sizeModeMask);
    child->setNeedsLayout(true);
    VelRectF frame = child->frame();
    frame.setSize(size.width(), size.height());
    child->setFrame(frame);
    setNeedsLayout(true);
}

void VelUICheckBox::setImageSize(const VelSize2F& size)
{
    setChildImageSize(kCheckedImageTag, size);
    setChildImageSize(kUncheckedImageTag, size);
}

void VelUICheckBox::layoutSubviews()
{
    VelUILabel* text = label();
    VelUIImage* picture = currentImage();
    const float w = contentWidth();
    const float h = contentHeight();
    if (text && picture) {
        VelFont* font = text->font();
        // The gap is half a scaled line of the label font, or 4 without a font. Example: a 20 line
        // over content 150 by 24 gives a gap of 10, an image 34 wide (10 + 24) and a label 116
        // wide.
        const float gap = font ? font->lineHeightScaled(text->textStyle(), false) * 0.5f : 4.0f;
        if (hasAnyFlag(arrangeRow)) {
            const bool reverse = hasAnyFlag(arrangeReverse);
            // In a row, the gap becomes an image margin on the side chosen by arrangeReverse.
            // Outside a row, margins are left unchanged, yet the matching width still includes the
            // gap.
            picture->setMargins(VelInsets4F(reverse ? gap : 0.0f, reverse ? 0.0f : gap, 0, 0));
        }
        if (picture->hasAnyFlag(matchWidth))
            picture->setOuterWidth(gap + h);
        if (picture->hasAnyFlag(matchHeight))
            picture->setOuterHeight(h);
        if (text->hasAnyFlag(matchWidth))
            text->setOuterWidth(w - picture->outerWidth());
        if (text->hasAnyFlag(matchHeight))
            text->setOuterHeight(h);
        return;
    }
    // A single part takes the full content size on each axis it matches.
    if (VelUIView* only = text ? static_cast<VelUIView*>(text) : picture) {
        if (only->hasAnyFlag(matchWidth))
            only->setOuterWidth(w);
        if (only->hasAnyFlag(matchHeight))
            only->setOuterHeight(h);
    }
}

void VelUICheckBox::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    // The box and its label are left without background styles.
    setBackgroundStyle(nullptr);
    VelUILabel* text = label();
    if (text) {
        text->setFont(theme->font(VelUITheme::ProportionalMedium));
        text->setBackgroundStyle(nullptr);
        // The style of the state at theme time; a later toggle keeps it.
        const bool checked = isChecked();
        // The label takes the text style for the current state, then the other state's, then
        // LabelText.
        VelDrawTextStyle* style = theme->checkBoxTextStyle(checked);
        if (!style)
            style = theme->checkBoxTextStyle(!checked);
        if (!style)
            style = theme->textStyle(VelUITheme::LabelText);
        text->setTextStyle(style);
    }
    auto* checkedImage = static_cast<VelUIImage*>(childWithTag(kCheckedImageTag));
    auto* uncheckedImage = static_cast<VelUIImage*>(childWithTag(kUncheckedImageTag));
    // Index 0 is the unchecked image and 1 the checked one. Each gets its state's tint, falling
    // back to the other state's, then to the Image style.
    for (int checked = 0; checked < 2; ++checked) {
        VelUIImage* part = checked ? checkedImage : uncheckedImage;
        if (!part)
            continue;
        VelDrawStyle* tint = theme->checkBoxImageStyle(checked);
        if (!tint)
            tint = theme->checkBoxImageStyle(!checked);
        if (!tint)
            tint = theme->style(VelUITheme::Image);
        part->setTintStyle(tint);
    }
    if (recursive)
        applyThemeToChildren(theme, true, {text, checkedImage, uncheckedImage});
    setNeedsLayout(true);
}

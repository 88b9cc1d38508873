/*
 * Builds a control that shows one text of a list and advances to the next on each click. init lays
 * out an optional theme icon (tag 1) before a label (tag 2) in a row, and the parts are looked up
 * again by tag rather than stored. items_ holds the texts and selected_ the shown index, which
 * setSelectedIndex clamps and pushes into the label. onRelease runs from the press machine after a
 * release inside the frame and calls selectNext, which wraps to the first item. layoutSubviews
 * sizes the icon from the label's line height and gives the label the remaining width.
 */
#include "ui/VelUICycleButton.h"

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

VelUICycleButton::VelUICycleButton() : VelUIControl()
{
    init();
}

VelUICycleButton::VelUICycleButton(uint32_t viewFlags) : VelUIControl(viewFlags)
{
    init();
}

VelUICycleButton::VelUICycleButton(const VelRectF& frame) : VelUIControl(frame)
{
    init();
}

VelUICycleButton::VelUICycleButton(const VelRectF& frame, uint32_t viewFlags) : VelUIControl(frame, viewFlags)
{
    init();
}

VelUICycleButton::~VelUICycleButton()
{
    clearItems();
}

void VelUICycleButton::init()
{
    setFlags(arrangeRow | childrenLeft | childrenCenterY);
    // -1 means nothing is selected until the first addItem.
    selected_ = -1;
    if (VelUITheme* theme = VelUITheme::current())
        setIcon(theme->cycleButtonImage(), VelUIImage::KeepAspect);
    addLabel(nullptr, VelUILabel::cacheGeometry);
}

int32_t VelUICycleButton::setIcon(VelGraphicData* image, uint8_t imageFlags)
{
    if (!image)
        return -1;
    // An existing icon is kept rather than replaced, and 1 is returned.
    if (childWithTag(kIconTag))
        return 1;
    const uint32_t iconFlags = alignCenterY | matchWidth | matchHeight;
    VelUIImage* part = nullptr;
    // Textures get a bitmap picture and vertex arrays a vector one; any other kind adds no icon
    // yet still returns 0.
    if (image->typeId() == VelGraphicData::TypeTexture) {
        part = new (std::nothrow) VelUIBitmapImage(imageFlags, iconFlags);
        if (part)
            part->setTexture(static_cast<VelTexture*>(image));
    } else if (image->typeId() == VelGraphicData::TypeVertexArrayData) {
        part = new (std::nothrow) VelUIVectorImage(imageFlags, iconFlags);
        if (part)
            part->setVectorData(static_cast<VelVertexArrayData*>(image));
    }
    if (part) {
        part->setTag(kIconTag);
        // Index 0 puts the icon before the label in the row; the creation reference is released
        // once the part is inserted.
        insertChildAt(part, 0);
        velRelease(part);
    }
    setNeedsLayout(true);
    return 0;
}

int32_t VelUICycleButton::addLabel(VelFont* font, uint16_t labelFlags)
{
    auto* part = new (std::nothrow) VelUILabel(labelFlags, VelUIButton::partFlagsFor(flags()));
    if (part) {
        part->setTag(kLabelTag);
        part->setClipsChildren(true);
        part->setFont(font);
        part->setAlignment(33);
        addChild(part);
        velRelease(part);
    }
    setNeedsLayout(true);
    return 0;
}

void VelUICycleButton::addItem(const char* text, uint32_t escapeFlags)
{
    VelStringU16* item = new (std::nothrow) VelStringU16(text, escapeFlags);
    if (!item)
        return;
    items_.push_back(VelRef<VelStringU16>::adopt(item));
    // Re-clamping the current index selects item 0 when the first item arrives (-1 clamps to 0).
    // It changes nothing for later items, since the index then equals selected_ and returns early.
    setSelectedIndex(selected_);
}

int16_t VelUICycleButton::setSelectedIndex(int32_t index)
{
    // With 3 items, 7 becomes 2 and -5 becomes 0. With none, any index becomes -1, and
    // itemAt(uint32_t(-1)) is out of range, so the label gets null.
    const int32_t count = int32_t(items_.size());
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = count > 0 ? 0 : -1;
    if (index == selected_)
        return selected_;
    selected_ = int16_t(index);
    if (VelUILabel* text = label())
        text->setText(itemAt(uint32_t(index)));
    setNeedsLayout(true);
    return selected_;
}

void VelUICycleButton::selectNext()
{
    // With 3 items, index 2 gives 3, which wraps to 0; on an empty list 0 clamps back to -1, so
    // nothing changes.
    const int32_t next = selected_ + 1;
    setSelectedIndex(next >= int32_t(items_.size()) ? 0 : next);
}

void VelUICycleButton::onRelease()
{
    // releaseAt calls this before it sends the click event, so a click action already sees the new
    // index.
    selectNext();
}

VelUILabel* VelUICycleButton::label() const
{
    return static_cast<VelUILabel*>(childWithTag(kLabelTag));
}

VelUIImage* VelUICycleButton::icon() const
{
    return static_cast<VelUIImage*>(childWithTag(kIconTag));
}

VelUILabel* VelUICycleButton::editableLabel()
{
    // Marks both label and button for layout because the caller takes the label in order to change
    // it.
    VelUILabel* text = label();
    if (text)
        text->setNeedsLayout(true);
    setNeedsLayout(true);
    return text;
}

VelUIImage* VelUICycleButton::editableIcon()
{
    VelUIImage* picture = icon();
    if (picture)
        picture->setNeedsLayout(true);
    setNeedsLayout(true);
    return picture;
}

void VelUICycleButton::layoutSubviews()
{
    // Either part may be missing: the launcher's cycle buttons have no
    // icon when the theme has no image.
    VelUILabel* text = label();
    VelUIImage* picture = icon();
    const float lineHeight =
        text && text->font() ? text->font()->lineHeightScaled(text->textStyle(), false) : 0.0f;
    if (text && text->hasAnyFlag(matchHeight))
        text->setOuterHeight(contentHeight());
    if (picture) {
        // With a line height of 20 the icon becomes a 16-point square with half its side, 8, as a
        // margin; without a font it falls back to 0.8 of the label's content height.
        const float side = lineHeight != 0 ? 0.8f * lineHeight : (text ? 0.8f * text->contentHeight() : 0.0f);
        picture->setMargins(VelInsets4F(0, side / 2, 0, 0));
        picture->setContentHeight(side);
        picture->setContentWidth(side);
    }
    // The icon is sized first, so the label takes the rest in this pass.
    if (text && text->hasAnyFlag(matchWidth))
        text->setOuterWidth(contentWidth() - (picture ? picture->outerWidth() : 0.0f));
}

void VelUICycleButton::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::CycleButtonBackground));
    VelUILabel* text = label();
    if (text) {
        // Each cycle-button entry falls back to the general label text or image tint when the
        // theme has none.
        VelDrawTextStyle* style = theme->textStyle(VelUITheme::CycleButtonText);
        text->setTextStyle(style ? style : theme->textStyle(VelUITheme::LabelText));
    }
    VelUIImage* picture = icon();
    if (picture) {
        VelDrawStyle* tint = theme->style(VelUITheme::CycleButtonImage);
        picture->setTintStyle(tint ? tint : theme->style(VelUITheme::Image));
    }
    if (recursive)
        applyThemeToChildren(theme, true, {text, picture});
    setNeedsLayout(true);
}

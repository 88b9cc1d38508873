/*
 * Builds a button from up to two tagged children, a bitmap image and a title label, which are
 * created on demand and kept in image-then-title order at the front of the child list. A part
 * takes its size modes and title alignment from the button's flags when it is created, so later
 * flag changes leave existing parts alone. layoutSubviews resizes only the parts whose size mode
 * matches the button, splitting the content along a row or column when both exist. applyTheme
 * styles the parts, and createButton assembles a configured button in one call.
 */
#include "ui/VelUIButton.h"

#include <new>

#include "graphics/VelDrawTextStyle.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUILabel.h"
#include "ui/VelUITheme.h"

using namespace VelViewFlags;

VelUIButton::VelUIButton() : VelUIControl()
{
    init(0);
}

VelUIButton::VelUIButton(const VelRectF& frame) : VelUIControl(frame)
{
    init(0);
}

VelUIButton::VelUIButton(uint8_t buttonFlags) : VelUIControl()
{
    init(buttonFlags);
}

VelUIButton::VelUIButton(uint8_t buttonFlags, uint32_t viewFlags) : VelUIControl(viewFlags)
{
    init(buttonFlags);
}

VelUIButton::VelUIButton(const VelRectF& frame, uint8_t buttonFlags) : VelUIControl(frame)
{
    init(buttonFlags);
}

VelUIButton::VelUIButton(const VelRectF& frame, uint8_t buttonFlags, uint32_t viewFlags)
    : VelUIControl(frame, viewFlags)
{
    init(buttonFlags);
}

VelUIButton::~VelUIButton() = default;

// Every constructor ends here. Parts start with no texture or font, and callers fill them later
// through setImage or titleLabel.
void VelUIButton::init(uint8_t buttonFlags)
{
    buttonFlags_ = buttonFlags;
    if (buttonFlags & HasImage)
        addImage(nullptr, VelUIImage::KeepAspect);
    if (buttonFlags & HasTitle)
        addTitle(nullptr, VelUILabel::cacheGeometry);
}

uint32_t VelUIButton::partFlagsFor(uint32_t ownerFlags)
{
    // Example: wrapHeight alone yields matchWidth | wrapHeight, so the part follows the button's
    // width and wraps its own height.
    const bool w = (ownerFlags & wrapWidth) != 0;
    const bool h = (ownerFlags & wrapHeight) != 0;
    if (w && h)
        return wrapWidth | wrapHeight;
    if (h)
        return matchWidth | wrapHeight;
    if (w)
        return matchHeight | wrapWidth;
    return matchWidth | matchHeight;
}

uint8_t VelUIButton::titleAlignmentFor(uint32_t ownerFlags)
{
    // The returned codes go straight to the label's setAlignment. A row picks between two codes by
    // arrangeReverse, a column gets a third, and anything else gets a fourth.
    if (ownerFlags & arrangeRow)
        return (ownerFlags & arrangeReverse) ? 34 : 33;
    if (ownerFlags & arrangeColumn)
        return 12;
    return 9;
}

void VelUIButton::orderParts(VelUIView* owner, std::initializer_list<int32_t> tags)
{
    // next counts only the parts actually found, so a missing image puts the title at index 0
    // rather than leaving a gap.
    uint32_t next = 0;
    for (int32_t tag : tags) {
        VelUIView* part = owner->childWithTag(tag);
        if (!part)
            continue;
        if (owner->indexOfChild(part) != int32_t(next)) {
            // keep holds the part so that removing it from owner cannot free it before it is
            // reinserted.
            VelRef<VelUIView> keep(part);
            owner->removeChild(part);
            owner->insertChildAt(part, next);
        }
        ++next;
    }
}

int32_t VelUIButton::addImage(VelTexture* texture, uint8_t imageFlags)
{
    // An existing part with this tag is left as is, whatever its view type.
    if (childWithTag(kImageTag))
        return 1;
    auto* part = new (std::nothrow) VelUIBitmapImage(imageFlags, partFlagsFor(flags()));
    if (part) {
        part->setTag(kImageTag);
        part->setTexture(texture);
        addChild(part);
        // The reference from new is dropped once the part sits in the child list.
        velRelease(part);
        orderParts(this, {kImageTag, kTitleTag});
    }
    // The result is 0 even when allocation failed, so image() is the way to know whether a part
    // exists.
    setNeedsLayout(true);
    return 0;
}

int32_t VelUIButton::addTitle(VelFont* font, uint16_t labelFlags)
{
    if (childWithTag(kTitleTag))
        return 1;
    auto* title = new (std::nothrow) VelUILabel(labelFlags, partFlagsFor(flags()));
    if (title) {
        title->setTag(kTitleTag);
        title->setClipsChildren(true);
        title->setFont(font);
        title->setAlignment(titleAlignmentFor(flags()));
        addChild(title);
        velRelease(title);
        orderParts(this, {kImageTag, kTitleTag});
    }
    setNeedsLayout(true);
    return 0;
}

void VelUIButton::setImage(VelTexture* texture)
{
    VelUIImage* part = image();
    // An image part that is not a bitmap is removed and replaced by a new KeepAspect bitmap part.
    // Its size modes come from the button's current flags.
    if (part && part->viewType() != TypeBitmapImage) {
        removeChild(part);
        addImage(texture, VelUIImage::KeepAspect);
    } else if (part) {
        part->setTexture(texture);
    } else {
        addImage(texture, VelUIImage::KeepAspect);
    }
    setNeedsLayout(true);
}

void VelUIButton::setImageSize(const VelSize2F& size)
{
    VelUIImage* part = image();
    if (!part)
        return;
    // With its size-mode bits cleared, layoutSubviews no longer resizes this part, so the explicit
    // frame size sticks.
    part->clearFlags(sizeModeMask);
    VelRectF frame = part->frame();
    frame.setSize(size.width(), size.height());
    part->setFrame(frame);
    part->setNeedsLayout(true);
    setNeedsLayout(true);
}

VelUILabel* VelUIButton::titleLabel() const
{
    return static_cast<VelUILabel*>(childWithTag(kTitleTag));
}

VelUIImage* VelUIButton::image() const
{
    return static_cast<VelUIImage*>(childWithTag(kImageTag));
}

VelUILabel* VelUIButton::editableTitleLabel()
{
    // The part and the button are both marked for layout before the pointer is returned, so edits
    // made through it are laid out on the next pass.
    VelUILabel* title = titleLabel();
    if (title)
        title->setNeedsLayout(true);
    setNeedsLayout(true);
    return title;
}

VelUIImage* VelUIButton::editableImage()
{
    // Same contract as editableTitleLabel, applied to the image part.
    VelUIImage* part = image();
    if (part)
        part->setNeedsLayout(true);
    setNeedsLayout(true);
    return part;
}

void VelUIButton::layoutSubviews()
{
    VelUIImage* picture = image();
    VelUILabel* title = titleLabel();
    const float w = contentWidth();
    const float h = contentHeight();
    if (picture && title) {
        // In a row, a matching image becomes h by h and the title gets the remaining width.
        // Example: content 120 by 30 gives an image 30 wide and a title 90 wide.
        if (hasAnyFlag(arrangeRow)) {
            if (picture->hasAnyFlag(matchWidth))
                picture->setOuterWidth(h);
            if (picture->hasAnyFlag(matchHeight))
                picture->setOuterHeight(h);
            if (title->hasAnyFlag(matchWidth))
                title->setOuterWidth(w - picture->outerWidth());
            if (title->hasAnyFlag(matchHeight))
                title->setOuterHeight(h);
        } else if (hasAnyFlag(arrangeColumn)) {
            if (title->hasAnyFlag(matchWidth))
                title->setOuterWidth(w);
            // In a column, the title is one scaled line of its font high (0 without a font), and
            // the image takes the height left under it.
            if (title->hasAnyFlag(matchHeight)) {
                VelFont* font = title->font();
                VelRectF frame = title->frame();
                frame.setHeight(font ? font->lineHeightScaled(title->textStyle(), false) : 0.0f);
                title->setFrame(frame);
            }
            if (picture->hasAnyFlag(matchWidth))
                picture->setOuterWidth(w);
            if (picture->hasAnyFlag(matchHeight))
                picture->setOuterHeight(h - title->outerHeight());
        }
        // With both parts present but neither row nor column arrangement, nothing is resized.
        return;
    }
    // A single part takes the full content size on each axis it matches.
    if (VelUIView* only = picture ? static_cast<VelUIView*>(picture) : title) {
        if (only->hasAnyFlag(matchWidth))
            only->setOuterWidth(w);
        if (only->hasAnyFlag(matchHeight))
            only->setOuterHeight(h);
    }
}

void VelUIButton::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::ButtonBackground));
    VelUIImage* picture = image();
    VelUILabel* title = titleLabel();
    if (title) {
        // A title stacked under an image gets the small proportional font. ButtonText falls back
        // to LabelText.
        const bool stacked = hasAnyFlag(arrangeColumn) && picture;
        title->setFont(theme->font(stacked ? VelUITheme::ProportionalSmall : VelUITheme::ProportionalMedium));
        title->setBackgroundStyle(theme->style(VelUITheme::LabelBackground));
        VelDrawTextStyle* text = theme->textStyle(VelUITheme::ButtonText);
        title->setTextStyle(text ? text : theme->textStyle(VelUITheme::LabelText));
    }
    if (picture)
        picture->applyTheme(theme, recursive);
    if (recursive)
        applyThemeToChildren(theme, true, {picture, title});
    setNeedsLayout(true);
}

VelUIButton* createButton(const char* text, uint32_t escapeFlags, VelTexture* image, const VelSize2F* size,
                          uint8_t buttonFlags, uint32_t viewFlags, VelObject* target, VelUIControl::Action action,
                          VelDrawStyle* background, VelDrawTextStyle* textStyle, VelFont* font)
{
    // A null size gives a 0 by 0 frame.
    const VelRectF frame(0, 0, size ? size->width() : 0.0f, size ? size->height() : 0.0f);
    // The constructor already creates the parts asked for by buttonFlags, so the steps below only
    // fill them in.
    VelUIButton* button = new (std::nothrow) VelUIButton(frame, buttonFlags, viewFlags);
    if (!button)
        return nullptr;
    button->setAction(target, action, VelUIControl::EventClick);
    button->setBackgroundStyle(background);
    if (buttonFlags & VelUIButton::HasTitle) {
        if (VelUILabel* title = button->titleLabel()) {
            title->setText(text, escapeFlags);
            title->setTextStyle(textStyle);
            title->setFont(font);
            title->setClipsChildren(true);
        }
    }
    if (buttonFlags & VelUIButton::HasImage) {
        // setImage makes sure a bitmap part exists even for a null texture. The part is then set
        // to match both axes so layout fills the content with it.
        button->setImage(image);
        if (VelUIImage* part = button->image())
            part->setSizeMode(matchWidth | matchHeight);
    }
    return button;
}

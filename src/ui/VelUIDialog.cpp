/*
 * Builds a dialog view centred on the display that stacks up to three optional parts from top to
 * bottom: a wrapping message label, one content view and a row of buttons. Each part is created or
 * set on demand and kept in its own reference, and buttons live in the bar, found by index or tag.
 * layoutSubviews places the parts with kGap between them. sizeToFit widens the wrapped frame
 * between a minimum and a maximum taken from the display. applyTheme styles background, message
 * and buttons with dialog entries, falling back to general ones. dismissDialogOf lets any
 * descendant close its dialog.
 */
#include "ui/VelUIDialog.h"

#include <new>

#include "app/VelDevice.h"
#include "ui/VelUIButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUITheme.h"

namespace vf = VelViewFlags;

VelUIDialog::VelUIDialog() : VelUIDialog(0, 0) {}

VelUIDialog::VelUIDialog(uint8_t dialogFlags) : VelUIDialog(dialogFlags, 0) {}

VelUIDialog::VelUIDialog(uint8_t dialogFlags, uint32_t viewFlags) : VelUIView(viewFlags), dialogFlags_(dialogFlags)
{
    init();
}

VelUIDialog::~VelUIDialog()
{
    clear();
}

void VelUIDialog::init()
{
    setFlags(vf::clipsChildren | vf::wrapWidth | vf::wrapHeight | vf::alignCenterY | vf::alignCenterX |
             vf::alignToDisplay);
    setPadding(VelInsets4F(4, 4, 4, 4));
    const VelDevice* device = VelDevice::instance();
    const float width = device ? device->displayWidthInPoints() : 0.0f;
    const float height = device ? device->displayHeightInPoints() : 0.0f;
    // On a 1000 x 600 point display the dialog may grow to 600 x 540 and sizeToFit widens it to at
    // least 400; with no device every limit is 0, and a zero minimum is never applied.
    setMaxSize(VelSize2F(0.6f * width, 0.9f * height));
    minWidth_ = 0.4f * width;
}

void VelUIDialog::clear()
{
    // Releases the dialog's own references to its parts.
    buttonBar_.reset();
    messageLabel_.reset();
    content_.reset();
}

// ---- parts

void VelUIDialog::setMessage(const VelStringU16* text)
{
    // The label is made on the first call; if allocation fails nothing is shown and the next call
    // tries again.
    if (!messageLabel_) {
        messageLabel_ = VelRef<VelUILabel>::adopt(
            new (std::nothrow) VelUILabel(1, vf::clipsChildren | vf::wrapHeight | vf::fillWidth));
        if (!messageLabel_)
            return;
        messageLabel_->setMaxLines(0);
        addChild(messageLabel_.get());
    }
    messageLabel_->setText(text);
    setNeedsLayout(true);
}

void VelUIDialog::setMessage(const char* text, uint32_t escapeFlags)
{
    const VelStringU16 decoded(text, escapeFlags);
    setMessage(&decoded);
}

VelUILabel* VelUIDialog::mutableMessageLabel()
{
    if (messageLabel_)
        messageLabel_->setNeedsLayout(true);
    setNeedsLayout(true);
    return messageLabel_.get();
}

void VelUIDialog::setContentView(VelUIView* view)
{
    // Setting the current view again does nothing; null removes the content.
    if (view == content_.get())
        return;
    if (content_)
        removeChild(content_.get());
    content_.set(view);
    if (view)
        addChild(view);
    setNeedsLayout(true);
}

VelUIView* VelUIDialog::ensureButtonBar()
{
    if (!buttonBar_) {
        buttonBar_ = VelRef<VelUIView>::adopt(
            new (std::nothrow) VelUIView(vf::clipsChildren | vf::wrapWidth | vf::wrapHeight | vf::arrangeRow));
        if (buttonBar_)
            addChild(buttonBar_.get());
    }
    return buttonBar_.get();
}

VelRef<VelUIButton> VelUIDialog::makeButton(int32_t tag, VelObject* target, VelUIControl::Action action)
{
    auto button = VelRef<VelUIButton>::adopt(
        new (std::nothrow) VelUIButton(1, vf::clipsChildren | vf::wrapWidth | vf::wrapHeight));
    // An allocation failure returns an empty reference, which both callers test.
    if (!button)
        return button;
    button->setMargins(VelInsets4F(8, 8, 2, 2));
    button->setPadding(VelInsets4F(12, 12, 6, 6));
    button->setTag(tag);
    // The action is attached only when both target and action are given, and it fires on clicks
    // alone.
    if (target && action)
        button->setAction(target, action, VelUIControl::EventClick);
    return button;
}

void VelUIDialog::addButton(const VelStringU16* title, int32_t tag, VelObject* target, VelUIControl::Action action)
{
    VelUIView* bar = ensureButtonBar();
    if (!bar)
        return;
    VelRef<VelUIButton> button = makeButton(tag, target, action);
    if (!button)
        return;
    if (VelUILabel* label = button->titleLabel())
        label->setText(title);
    // Buttons appear in the row in the order they were added.
    bar->addChild(button.get());
}

void VelUIDialog::addButton(const char* title, uint32_t escapeFlags, int32_t tag, VelObject* target,
                            VelUIControl::Action action)
{
    const VelStringU16 decoded(title, escapeFlags);
    addButton(&decoded, tag, target, action);
}

uint16_t VelUIDialog::buttonCount() const
{
    return buttonBar_ ? uint16_t(buttonBar_->childCount()) : 0;
}

VelUIButton* VelUIDialog::buttonAt(uint32_t index) const
{
    VelUIView* child = buttonBar_ ? buttonBar_->childAt(index) : nullptr;
    // Any child of the bar that is not a button yields null, though buttonCount still counts it.
    return child && child->viewType() == TypeButton ? static_cast<VelUIButton*>(child) : nullptr;
}

VelUIButton* VelUIDialog::buttonWithTag(int32_t tag) const
{
    VelUIView* child = buttonBar_ ? buttonBar_->childWithTag(tag) : nullptr;
    return child && child->viewType() == TypeButton ? static_cast<VelUIButton*>(child) : nullptr;
}

int32_t VelUIDialog::dismissDialogOf(VelUIView* view)
{
    // Walks up from the view, such as a button's sender, to the nearest dialog. The result is -1
    // when there is none, 1 when the dialog was removed from its parent, and 0 when it had no
    // parent and was released.
    VelUIView* dialog = view ? view->ancestorOfType(TypeDialog) : nullptr;
    if (!dialog)
        return -1;
    if (dialog->parent()) {
        dialog->removeFromParent();
        return 1;
    }
    // The owner handed its reference over with the dialog.
    velRelease(dialog);
    return 0;
}

// ---- layout

void VelUIDialog::layoutSubviews()
{
    // A message whose outer bottom is 40 puts the content at 40 plus kGap and the bar below that.
    // A missing part takes no space, and only vertical positions are set, apart from the message's
    // x.
    float y = 0;
    if (messageLabel_) {
        messageLabel_->setOuterX(0);
        y = messageLabel_->outerBottom() + kGap;
    }
    if (content_) {
        content_->setOuterY(y);
        y = content_->outerBottom() + kGap;
    }
    if (buttonBar_)
        buttonBar_->setOuterY(y);
}

bool VelUIDialog::sizeToFit()
{
    bool changed = VelUIView::sizeToFit();
    // Views that wrap neither width nor height keep the base result.
    if (!hasAnyFlag(vf::wrapWidth | vf::wrapHeight))
        return changed;
    if (minWidth_ > 0 && frame().width() < minWidth_) {
        editableFrame().setWidth(minWidth_);
        setNeedsLayout(true);
        changed = true;
    }
    // A message taller than three quarters of its width widens the dialog to its maximum width
    // when that maximum exceeds the frame: 200 wide and 180 tall gives 150 < 180, so it widens.
    if (messageLabel_ && messageLabel_->outerWidth() > 0 && maxWidth() > frame().width() &&
        0.75f * messageLabel_->outerWidth() < messageLabel_->outerHeight()) {
        editableFrame().setWidth(maxWidth());
        setNeedsLayout(true);
        changed = true;
    }
    return changed;
}

// ---- theme

void VelUIDialog::applyDialogTheme(VelUITheme* theme)
{
    // Needs a non-null theme, which applyTheme checks before calling.
    VelDrawStyle* background = theme->style(VelUITheme::DialogBackground);
    setBackgroundStyle(background ? background : theme->style(VelUITheme::MainBackground));
    if (messageLabel_) {
        messageLabel_->setTextStyle(theme->textStyle(VelUITheme::DialogMessageText));
        messageLabel_->setFont(theme->font(VelUITheme::ProportionalMedium));
    }
    if (!buttonBar_)
        return;
    // The bar is themed recursively first, then its background is cleared and each button
    // restyled, so the dialog button styles override what that recursive pass set.
    buttonBar_->applyTheme(theme, true);
    buttonBar_->setBackgroundStyle(nullptr);
    VelDrawStyle* buttonBackground = theme->style(VelUITheme::DialogButtonBackground);
    // Missing dialog button entries fall back to the general button background and button text.
    if (!buttonBackground)
        buttonBackground = theme->style(VelUITheme::ButtonBackground);
    VelDrawTextStyle* buttonText = theme->textStyle(VelUITheme::DialogButtonText);
    if (!buttonText)
        buttonText = theme->textStyle(VelUITheme::ButtonText);
    for (uint32_t i = 0; i < buttonCount(); ++i) {
        VelUIButton* button = buttonAt(i);
        if (!button)
            continue;
        button->setBackgroundStyle(buttonBackground);
        if (VelUILabel* title = button->titleLabel()) {
            title->setTextStyle(buttonText);
            title->setFont(theme->font(VelUITheme::ProportionalMedium));
        }
    }
}

void VelUIDialog::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    applyDialogTheme(theme);
    if (recursive)
        applyThemeToChildren(theme, true, {messageLabel_.get(), buttonBar_.get()});
    setNeedsLayout(true);
}

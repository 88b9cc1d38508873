// A ready-made panel centred on the display: an optional message label on
// top, an optional content view below it and a bar of push buttons at the
// bottom, sized between fractions of the display taken at construction.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "text/VelStringU16.h"
#include "ui/VelUIControl.h"
#include "ui/VelUIView.h"

class VelUIButton;
class VelUILabel;

class VelUIDialog : public VelUIView {
public:
    static constexpr float kGap = 6.0f;

    VelUIDialog();
    explicit VelUIDialog(uint8_t dialogFlags);
    VelUIDialog(uint8_t dialogFlags, uint32_t viewFlags);
    ~VelUIDialog() override;

    void layoutSubviews() override;
    // Wraps to the children, then widens to the minimum width, or to the
    // maximum for a tall, narrow message.
    bool sizeToFit() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeDialog; }

    // Flags, padding and the display-relative sizes.
    void init();
    // Releases the bar, the message label and the content.
    void clear();

    void setMessage(const VelStringU16* text);
    void setMessage(const char* text, uint32_t escapeFlags);
    VelUILabel* messageLabel() const { return messageLabel_.get(); }
    VelUILabel* mutableMessageLabel();

    void setContentView(VelUIView* view);
    VelUIView* contentView() const { return content_.get(); }

    // The action, when given, answers the button's click.
    void addButton(const char* title, uint32_t escapeFlags, int32_t tag, VelObject* target,
                   VelUIControl::Action action);
    void addButton(const VelStringU16* title, int32_t tag, VelObject* target, VelUIControl::Action action);
    template <typename T>
    void addButton(const char* title, uint32_t escapeFlags, int32_t tag, T* target,
                   int32_t (T::*action)(VelUIControl*, uint32_t, uintptr_t))
    {
        addButton(title, escapeFlags, tag, static_cast<VelObject*>(target), static_cast<VelUIControl::Action>(action));
    }
    uint16_t buttonCount() const;
    // Null past the end or for a child that is not a button.
    VelUIButton* buttonAt(uint32_t index) const;
    VelUIButton* buttonWithTag(int32_t tag) const;
    VelUIView* buttonBar() const { return buttonBar_.get(); }

    float minimumWidth() const { return minWidth_; }
    uint8_t dialogFlags() const { return dialogFlags_; }

    // Closes the dialog at or above view: 1 removed from its parent, 0
    // released (it had no parent), -1 no dialog.
    static int32_t dismissDialogOf(VelUIView* view);

protected:
    VelUIView* ensureButtonBar();
    VelRef<VelUIButton> makeButton(int32_t tag, VelObject* target, VelUIControl::Action action);
    // The dialog's own entries, without touching any child but its parts.
    void applyDialogTheme(VelUITheme* theme);

private:
    VelRef<VelUILabel> messageLabel_;
    VelRef<VelUIView> content_;
    VelRef<VelUIView> buttonBar_;
    float minWidth_ = 0;
    uint8_t dialogFlags_ = 0;
};

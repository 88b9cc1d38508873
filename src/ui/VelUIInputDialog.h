// A dialog whose content is a one-line edit text, with helpers that let a
// button's action read what was typed.
#pragma once

#include <string>

#include "ui/VelUIDialog.h"

class VelUIEditText;

class VelUIInputDialog : public VelUIDialog {
public:
    VelUIInputDialog();
    explicit VelUIInputDialog(uint8_t dialogFlags);
    VelUIInputDialog(uint8_t dialogFlags, uint32_t viewFlags);

    // Gives the edit text one line of its font, then lays out as a dialog.
    void layoutSubviews() override;
    void applyTheme(VelUITheme* theme, bool recursive) override;

    // The content when it is an edit text.
    VelUIEditText* editText() const;

    // The text of the edit text of the dialog at or above view; null when
    // there is none.
    static VelStringU16* textOfDialogContaining(VelUIView* view);
    // That text in 8 bits with '\u' escapes; empty when there is none.
    static std::string textStringOfDialogContaining(VelUIView* view);

private:
    void initContent();
};

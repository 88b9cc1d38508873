/*
 * Dialog whose content view is a single-line edit field, made at construction and sized to one
 * scaled line of its font on each layout. Theming uses input-dialog entries for the field and
 * falls back to the edit-text ones. Static helpers find that field's text from any view inside the
 * dialog.
 */
#include "ui/VelUIInputDialog.h"

#include <new>

#include "ui/VelUIEditText.h"
#include "ui/VelUILabel.h"
#include "ui/VelUITheme.h"

namespace vf = VelViewFlags;

VelUIInputDialog::VelUIInputDialog() : VelUIDialog()
{
    initContent();
}

VelUIInputDialog::VelUIInputDialog(uint8_t dialogFlags) : VelUIDialog(dialogFlags)
{
    initContent();
}

VelUIInputDialog::VelUIInputDialog(uint8_t dialogFlags, uint32_t viewFlags) : VelUIDialog(dialogFlags, viewFlags)
{
    initContent();
}

void VelUIInputDialog::initContent()
{
    auto* field = new (std::nothrow)
        VelUIEditText(VelUIEditText::GeometryCache, vf::clipsChildren | vf::fillWidth | vf::matchHeight);
    // If allocation fails the dialog has no content, and editText then returns null.
    if (!field)
        return;
    field->setMargins(VelInsets4F(0, 0, 6, 6));
    field->setPadding(VelInsets4F(4, 4, 4, 4));
    setContentView(field);
    // Drops the reference from new once the field has been handed to setContentView.
    velRelease(field);
}

VelUIEditText* VelUIInputDialog::editText() const
{
    VelUIView* content = contentView();
    // The type check covers a content view that was later replaced by something other than an edit
    // field.
    return content && content->viewType() == TypeEditText ? static_cast<VelUIEditText*>(content) : nullptr;
}

void VelUIInputDialog::layoutSubviews()
{
    // The field's content height is set to one scaled line before the dialog lays out its parts.
    if (VelUIEditText* field = editText(); field && field->font())
        field->setContentHeight(field->font()->lineHeightScaled(field->textStyle(), false));
    VelUIDialog::layoutSubviews();
}

void VelUIInputDialog::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    applyDialogTheme(theme);
    VelUIEditText* field = editText();
    if (field) {
        field->setFont(theme->font(VelUITheme::ProportionalMedium));
        VelDrawTextStyle* text = theme->textStyle(VelUITheme::InputDialogEditTextText);
        field->setTextStyle(text ? text : theme->textStyle(VelUITheme::EditTextText));
        VelDrawStyle* background = theme->style(VelUITheme::InputDialogEditTextBackground);
        field->setBackgroundStyle(background ? background : theme->style(VelUITheme::EditTextBackground));
    }
    if (recursive)
        applyThemeToChildren(theme, true, {messageLabel(), buttonBar(), field});
    setNeedsLayout(true);
}

VelStringU16* VelUIInputDialog::textOfDialogContaining(VelUIView* view)
{
    // Walks up to the nearest dialog; null when the view is null, no dialog is found or its
    // content is not an edit field.
    VelUIView* dialog = view ? view->ancestorOfType(TypeDialog) : nullptr;
    VelUIView* content = dialog ? static_cast<VelUIDialog*>(dialog)->contentView() : nullptr;
    if (!content || content->viewType() != TypeEditText)
        return nullptr;
    return static_cast<VelUIEditText*>(content)->text();
}

std::string VelUIInputDialog::textStringOfDialogContaining(VelUIView* view)
{
    const VelStringU16* text = textOfDialogContaining(view);
    // No text gives an empty std::string.
    return text ? text->toStdString(16) : std::string();
}

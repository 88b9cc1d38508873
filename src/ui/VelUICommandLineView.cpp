/*
 * Runs a console: a scrolling output area of label lines sits above a single-line input field.
 * Return in the field submits the text. It is pushed to the front of a bounded history, echoed as
 * a command line, then passed as a std::string to the handler set through setCommandHandler or
 * setController. Up and Down keys walk the history. Each output line carries the command or output
 * text style, and replacing either style moves the lines that used the old one. layoutSubviews
 * gives the input one line of height and the output area the rest.
 */
#include "ui/VelUICommandLineView.h"

#include <algorithm>
#include <new>

#include "app/VelKey.h"
#include "ui/VelCommandLineController.h"
#include "ui/VelUILabel.h"
#include "ui/VelUISlider.h"
#include "ui/VelUITheme.h"

namespace vf = VelViewFlags;

VelUICommandLineView::VelUICommandLineView()
{
    // The output area shows only a vertical scroll bar. Its content view is a column that wraps
    // its height, so it grows with each line. If allocation fails the member stays null, and the
    // methods below check for that.
    outputArea_ = VelRef<VelUIScrollView>::adopt(
        new (std::nothrow) VelUIScrollView(vf::clipsChildren | vf::fillWidth | vf::alignTop | vf::alignLeft));
    if (outputArea_) {
        VelRef<VelUIView> content = VelRef<VelUIView>::adopt(
            new (std::nothrow) VelUIView(vf::needsLayout | vf::wrapHeight | vf::fillWidth | vf::arrangeColumn | vf::childrenTop));
        outputArea_->setContentView(content.get());
        outputArea_->setHorizontalScrollBarVisible(false);
        outputArea_->setVerticalScrollBarVisible(true);
        addChild(outputArea_.get());
    }
    inputField_ = VelRef<VelUIEditText>::adopt(new (std::nothrow) VelUIEditText(
        VelUIEditText::GeometryCache | VelUIEditText::NoWordWrap, vf::clipsChildren | vf::fillWidth | vf::matchHeight | vf::alignBottom));
    if (inputField_) {
        // The input starts at a limit of 128. Its action fires on Return and on every key down,
        // and both are routed to onInputAction.
        inputField_->setMaxLength(128);
        inputField_->setAction(this, &VelUICommandLineView::onInputAction,
                               VelUIControl::EventReturn | VelUIControl::EventKeyDown);
        addChild(inputField_.get());
    }
}

VelUICommandLineView::~VelUICommandLineView()
{
    history_.clear();
    commandStyle_.reset();
    outputStyle_.reset();
    inputField_.reset();
    outputArea_.reset();
}

VelUIView* VelUICommandLineView::outputContent() const
{
    return outputArea_ ? outputArea_->contentView() : nullptr;
}

void VelUICommandLineView::setInputText(const VelStringU16* text)
{
    if (inputField_)
        inputField_->setText(text);
}

void VelUICommandLineView::setInputTextC(const char* text, uint32_t escapeFlags)
{
    if (inputField_)
        inputField_->setTextC(text, escapeFlags);
}

void VelUICommandLineView::setInputMaxLength(uint32_t maxLength)
{
    if (inputField_)
        inputField_->setMaxLength(maxLength);
}

uint32_t VelUICommandLineView::inputMaxLength() const
{
    return inputField_ ? inputField_->maxLength() : 0;
}

VelFont* VelUICommandLineView::inputFont() const
{
    return inputField_ ? inputField_->font() : nullptr;
}

// ---- handler

void VelUICommandLineView::setController(VelCommandLineController* controller)
{
    // The controller becomes the target, with its execute method as the handler.
    setCommandHandler(controller, &VelCommandLineController::execute);
}

void VelUICommandLineView::setCommandHandler(VelObject* target, CommandHandler handler)
{
    // The target is held through a VelRef, and the handler pointer is stored alongside it.
    handlerTarget_.set(target);
    handler_ = handler;
}

int32_t VelUICommandLineView::onInputAction(VelUIControl*, uint32_t event, uintptr_t argument)
{
    if (event == VelUIControl::EventReturn)
        return submit();
    // For key-down events, argument carries a VelKey pointer.
    if (event == VelUIControl::EventKeyDown)
        return recallHistory(reinterpret_cast<const VelKey*>(argument));
    return 0;
}

int32_t VelUICommandLineView::submit()
{
    // The handler may take the console out of its tree or release it.
    VelRef<VelUICommandLineView> self(this);
    // Every submit resets the cursor to -1, so the next Up lands on index 0, the newest entry.
    historyPosition_ = -1;
    VelStringU16* text = inputField_ ? inputField_->text() : nullptr;
    if (text && !text->isEmpty()) {
        // The newest entry goes to index 0. Once the size passes historyLimit_, the oldest entry
        // at the back is dropped. Empty text is neither stored nor echoed.
        history_.insert(history_.begin(), VelRef<VelStringU16>(text));
        if (history_.size() > historyLimit_)
            history_.pop_back();
        addOutputLine(text, true);
    }
    // The handler runs even for empty input and receives an empty line.
    const std::string line = inputField_ ? inputField_->textString(16) : std::string();
    // The parent is recorded so a move made by the handler can be detected afterwards.
    VelUIView* const parentBefore = parent();
    if (VelObject* target = handlerTarget_.get(); target && handler_) {
        // keep holds the target for the length of the call.
        VelRef<VelObject> keep(target);
        (target->*handler_)(this, &line);
    }
    // Taken out of its tree (or left only to us): nothing is on screen to update.
    if (parent() != parentBefore || retainCount() <= 1)
        return 1;
    // The field is cleared and the output updated only when the console is still in place.
    if (inputField_)
        inputField_->setText(nullptr);
    if (VelUIView* content = outputContent()) {
        content->setNeedsLayout(true);
        // Layout runs now rather than on the next pass, so the scroll below accounts for the new
        // line.
        content->layout();
        outputArea_->setScrollY(true, 1.0f);
    }
    if (inputField_)
        setFocus(inputField_.get());
    return 1;
}

int32_t VelUICommandLineView::recallHistory(const VelKey* key)
{
    if (!key)
        return 0;
    int32_t step = 0;
    // Up moves toward older entries (higher index) and Down toward newer ones. Any other key
    // returns 0.
    if (key->code() == VelKey::KeyUp)
        step = 1;
    else if (key->code() == VelKey::KeyDown)
        step = -1;
    if (step == 0 || history_.empty() || !inputField_)
        return 0;
    // The clamp keeps the cursor between 0 and size - 1. Example with 3 entries, from -1: Up gives
    // 0, 1, 2, then stays at 2; Down then gives 1. Down at 0 stays at 0 and the field keeps that
    // entry.
    historyPosition_ = std::clamp(historyPosition_ + step, 0, int32_t(history_.size()) - 1);
    VelRef<VelStringU16> entry = history_[size_t(historyPosition_)];
    inputField_->setText(entry.get());
    if (VelStringU16* shown = inputField_->text())
        inputField_->setCaretIndex(shown->unitCount());
    return 1;
}

VelStringU16* VelUICommandLineView::historyAt(uint32_t index) const
{
    // An index past the end yields null.
    return index < history_.size() ? history_[index].get() : nullptr;
}

// ---- output

void VelUICommandLineView::addOutputLine(const VelStringU16* text, bool isCommand)
{
    VelUIView* content = outputContent();
    if (!text || !content)
        return;
    // Each line is a new label that wraps its height and fills the width. It is word wrapped and
    // takes the input field's font, so output matches the input.
    VelRef<VelUILabel> label = VelRef<VelUILabel>::adopt(new (std::nothrow) VelUILabel(
        VelUILabel::cacheGeometry | VelUILabel::scrollDisabled, vf::wrapHeight | vf::fillWidth | vf::alignTop | vf::alignLeft));
    if (!label)
        return;
    label->setMaxLines(0);
    label->setWordWrap(true);
    label->setClipsChildren(false);
    label->setTextStyle(isCommand ? commandStyle_.get() : outputStyle_.get());
    label->setFont(inputFont());
    label->setAlignment(1);
    label->setText(text);
    content->addChild(label.get());
    // Each call removes at most the oldest line at index 0, so the count stays within
    // outputLineLimit_ only while lines are added one at a time through here.
    if (uint32_t(content->childCount()) > outputLineLimit_)
        content->removeChildAt(0);
    content->setNeedsLayout(true);
    outputArea_->setNeedsLayout(true);
}

void VelUICommandLineView::addOutputLineC(const char* text, uint32_t escapeFlags, bool isCommand)
{
    if (!text)
        return;
    // decoded lives only for this call.
    const VelStringU16 decoded(text, escapeFlags);
    addOutputLine(&decoded, isCommand);
}

uint32_t VelUICommandLineView::outputLineCount() const
{
    const VelUIView* content = outputContent();
    return content ? uint32_t(content->childCount()) : 0;
}

void VelUICommandLineView::clearOutput()
{
    if (VelUIView* content = outputContent()) {
        content->removeAllChildren();
        content->setNeedsLayout(true);
    }
}

// ---- fonts and styles

void VelUICommandLineView::setFont(VelFont* font)
{
    // A null field or the same font returns early.
    if (!inputField_ || font == inputField_->font())
        return;
    inputField_->setFont(font);
    // Padding scales with the line height: the input gets 0.32 h on its first two insets and 0.12
    // h on its last two, so a line of 20 gives 6.4 and 2.4. A null font gives zero padding.
    const float h = font ? font->lineHeightScaled(inputField_->textStyle(), false) : 0.0f;
    inputField_->setPadding(VelInsets4F(0.32f * h, 0.32f * h, 0.12f * h, 0.12f * h));
    if (VelUIView* content = outputContent()) {
        content->setPadding(VelInsets4F(0.32f * h, 0.32f * h, 0, 0));
        // Every existing line takes the new font too. The loop stops at the first null childAt.
        for (uint32_t i = 0; VelUIView* line = content->childAt(i); ++i)
            static_cast<VelUILabel*>(line)->setFont(font);
    }
    setNeedsLayout(true);
}

void VelUICommandLineView::replaceLineStyle(VelDrawTextStyle* oldStyle, VelDrawTextStyle* newStyle)
{
    VelUIView* content = outputContent();
    if (!content)
        return;
    for (uint32_t i = 0; VelUIView* view = content->childAt(i); ++i) {
        auto* line = static_cast<VelUILabel*>(view);
        // Lines are matched by style pointer, so command and output lines keep separate styles. If
        // both styles are the same object, every line matches.
        if (line->textStyle() == oldStyle)
            line->setTextStyle(newStyle);
    }
}

void VelUICommandLineView::setOutputTextStyle(VelDrawTextStyle* style)
{
    if (!style || style == outputStyle_.get())
        return;
    // old keeps the previous style alive until the lines using it have been moved to the new one.
    VelRef<VelDrawTextStyle> old = outputStyle_;
    outputStyle_.set(style);
    replaceLineStyle(old.get(), style);
    setNeedsLayout(true);
}

void VelUICommandLineView::setCommandTextStyle(VelDrawTextStyle* style)
{
    if (!style || style == commandStyle_.get())
        return;
    VelRef<VelDrawTextStyle> old = commandStyle_;
    commandStyle_.set(style);
    replaceLineStyle(old.get(), style);
    setNeedsLayout(true);
}

void VelUICommandLineView::setTextScale(bool output, bool command, bool input, float scale)
{
    // The scale is set on the shared style objects, so every line using them changes at once.
    if (output && outputStyle_)
        outputStyle_->setScale(scale);
    if (command && commandStyle_)
        commandStyle_->setScale(scale);
    if (input && inputField_ && inputField_->textStyle())
        inputField_->textStyle()->setScale(scale);
    setNeedsLayout(true);
}

// ---- layout, visibility, theme

void VelUICommandLineView::layoutSubviews()
{
    if (!inputField_ || !outputArea_)
        return;
    if (VelFont* font = inputField_->font())
        inputField_->setContentHeight(font->lineHeightScaled(inputField_->textStyle(), false));
    // Example: content 300 high with an input outer height of 28 leaves 272 for the output area.
    outputArea_->setOuterHeight(contentHeight() - inputField_->outerHeight());
}

void VelUICommandLineView::setHidden(int32_t mode)
{
    // Showing the console focuses the input. Hiding it clears focus only if the input held it.
    VelUIView::setHidden(mode);
    if (!inputField_)
        return;
    if (!isHidden())
        setFocus(inputField_.get());
    else if (inputField_->isFocused())
        setFocus(nullptr);
}

void VelUICommandLineView::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    auto pick = [theme](VelUITheme::Style entry, VelDrawStyle* fallback) {
        VelDrawStyle* style = theme->style(entry);
        return style ? style : fallback;
    };
    auto pickText = [theme](VelUITheme::Style entry, VelDrawTextStyle* fallback) {
        VelDrawTextStyle* style = theme->textStyle(entry);
        return style ? style : fallback;
    };
    // Each console entry falls back to a general theme entry when the theme lacks it.
    setBackgroundStyle(pick(VelUITheme::ConsoleBackground, theme->style(VelUITheme::MainBackground)));
    if (VelUISlider* bar = outputArea_ ? outputArea_->verticalBar() : nullptr) {
        // The scroll bar's track loses its background, and its thumb takes the ConsoleSlider
        // style.
        bar->setBackgroundStyle(nullptr);
        if (VelUIControl* thumb = bar->thumb())
            thumb->setBackgroundStyle(theme->style(VelUITheme::ConsoleSlider));
    }
    setOutputTextStyle(pickText(VelUITheme::ConsoleText, theme->textStyle(VelUITheme::LabelText)));
    // The command and input styles fall back to the output style set on the line above, so that
    // line has to run first.
    setCommandTextStyle(pickText(VelUITheme::ConsoleCommandText, outputStyle_.get()));
    if (inputField_) {
        inputField_->setTextStyle(pickText(VelUITheme::ConsoleInputFieldText, outputStyle_.get()));
        inputField_->setBackgroundStyle(
            pick(VelUITheme::ConsoleInputFieldBackground, theme->style(VelUITheme::MainBackground)));
    }
    if (VelUIView* content = outputContent())
        for (uint32_t i = 0; VelUIView* line = content->childAt(i); ++i)
            static_cast<VelUILabel*>(line)->setTextStyle(outputStyle_.get());
    if (recursive)
        applyThemeToChildren(theme, true, {outputArea_.get(), inputField_.get()});
    setNeedsLayout(true);
}

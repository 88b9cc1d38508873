/*
 * Keeps an editable 16-bit text with a caret and turns key presses into edits. Text enters through
 * setText, which picks a plain or a split (line-broken) string by the MultiLine mode;
 * afterTextStored then applies the filter and the length limit and resets the caret. Lines are
 * split lazily: dropLineSplit marks them stale and splitText rebuilds them before caret or extent
 * work, then the caret's column and line are recomputed from its unit index. layoutSubviews and
 * drawContent measure the text, place the caret rectangle and shift textRect_ so the caret stays
 * inside the content frame, while setNeedsLayout resets the optional geometry cache that drawing
 * fills.
 */
#include "ui/VelUIEditText.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/VelCameraNode.h"
#include "app/VelKey.h"
#include "graphics/VelPrimitiveDraw.h"
#include "text/VelSplitStringU16.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUITheme.h"

using namespace VelViewFlags;

VelUIEditText::VelUIEditText() : VelUIEditText(VelRectF(), 0, 0) {}

VelUIEditText::VelUIEditText(uint8_t inputMode) : VelUIEditText(VelRectF(), inputMode, 0) {}

VelUIEditText::VelUIEditText(uint8_t inputMode, uint32_t viewFlags) : VelUIEditText(VelRectF(), inputMode, viewFlags) {}

VelUIEditText::VelUIEditText(const VelRectF& frame) : VelUIEditText(frame, 0, 0) {}

VelUIEditText::VelUIEditText(const VelRectF& frame, uint8_t inputMode) : VelUIEditText(frame, inputMode, 0) {}

// Every shorter constructor forwards here; an omitted frame is empty and an omitted input mode or
// view flags is 0.
VelUIEditText::VelUIEditText(const VelRectF& frame, uint8_t inputMode, uint32_t viewFlags)
    : VelUIControl(frame, viewFlags), inputMode_(inputMode)
{
}

VelUIEditText::~VelUIEditText()
{
    clear();
}

void VelUIEditText::clear()
{
    cache_.reset();
    // cacheStyle_ is only compared against, never owned, so it is just cleared.
    cacheStyle_ = nullptr;
    font_.reset();
    textStyle_.reset();
    text_.reset();
    filter_.reset();
}

void VelUIEditText::sendIfMasked(uint16_t event, uintptr_t argument)
{
    // Actions go out only for events in the control's mask; unmasked events are dropped.
    if (eventMask() & event)
        sendAction(event, argument);
}

// ---- text

VelStringU16* VelUIEditText::mutableText()
{
    // The caller may change the text through the returned pointer, so layout is requested first;
    // the pointer is null when the field has no text.
    setNeedsLayout(true);
    return text_.get();
}

std::string VelUIEditText::textString(uint32_t escapeFlags) const
{
    return text_ ? text_->toStdString(escapeFlags) : std::string();
}

void VelUIEditText::setText(const VelStringU16* text)
{
    if (inputMode_ & MultiLine)
        setSplitText(text);
    else
        setPlainText(text);
}

void VelUIEditText::setTextC(const char* text, uint32_t escapeFlags)
{
    if (inputMode_ & MultiLine)
        setSplitTextC(text, escapeFlags);
    else
        setPlainTextC(text, escapeFlags);
}

void VelUIEditText::setPlainTextC(const char* text, uint32_t escapeFlags)
{
    // The decoded string lives only for this call; setPlainText reads its units into a local
    // vector before storing them.
    const VelStringU16 decoded(text, escapeFlags);
    setPlainText(&decoded);
}

void VelUIEditText::setSplitTextC(const char* text, uint32_t escapeFlags)
{
    const VelStringU16 decoded(text, escapeFlags);
    setSplitText(&decoded);
}

void VelUIEditText::setPlainText(const VelStringU16* text)
{
    // Null and empty both clear the text, and afterTextStored still runs so the caret and layout
    // reset.
    if (!text || text->isEmpty()) {
        text_.reset();
        afterTextStored();
        return;
    }
    // A split string left from multi-line use is replaced by a plain one. With nothrow the new
    // string may be null, and then the field is left without text.
    if (!text_ || text_->isSplit())
        text_ = VelRef<VelStringU16>::adopt(new (std::nothrow) VelStringU16());
    if (text_) {
        // One line: breaks become spaces.
        std::vector<uint16_t> units(text->units(), text->units() + text->unitCount());
        // Each CR and LF becomes a space, so "a\r\nb" is stored as "a", two spaces, "b", keeping
        // its length of 4.
        for (uint16_t& unit : units)
            if (unit == '\r' || unit == '\n')
                unit = ' ';
        text_->assign(units.data(), uint32_t(units.size()));
    }
    afterTextStored();
}

void VelUIEditText::setSplitText(const VelStringU16* text)
{
    if (!text || text->isEmpty()) {
        text_.reset();
        afterTextStored();
        return;
    }
    // An existing split string is reused, otherwise a new one is allocated; a failed allocation
    // leaves the field without text.
    if (!text_ || !text_->isSplit())
        text_ = VelRef<VelStringU16>::adopt(new (std::nothrow) VelSplitStringU16());
    if (text_)
        text_->assign(text);
    afterTextStored();
}

void VelUIEditText::afterTextStored()
{
    // The filter runs before the length cut, so units it rejects never count against the maximum
    // length.
    if (text_ && filter_)
        text_->filter(filter_.get());
    cutToMaxLength();
    // The caret goes back to index 0; caretPositionFromIndex then derives its column and line from
    // the string's lines.
    caretIndex_ = 0;
    caretPosition_.set(0, 0);
    caretPositionFromIndex();
    invalidateCaret();
    setNeedsLayout(true);
}

void VelUIEditText::cutToMaxLength()
{
    // Keeps the first maxLength_ units: with a limit of 5, an 8-unit text loses units 5 to 7.
    // maxLength_ starts at 0, so until setMaxLength raises it any stored text is cut to nothing.
    if (text_ && text_->unitCount() > maxLength_)
        text_->erase(maxLength_, text_->unitCount() - maxLength_);
}

void VelUIEditText::setTextStyle(VelDrawTextStyle* style)
{
    textStyle_.set(style);
    // A new style can change glyph widths, so the line split is dropped and rebuilt by the next
    // splitText.
    dropLineSplit();
    setNeedsLayout(true);
}

VelDrawTextStyle* VelUIEditText::mutableTextStyle()
{
    setNeedsLayout(true);
    return textStyle_.get();
}

void VelUIEditText::setFont(VelFont* font)
{
    font_.set(font);
    // A new font changes measured widths, so wrapped lines must be split again.
    dropLineSplit();
    setNeedsLayout(true);
}

void VelUIEditText::setAlignment(uint8_t alignment)
{
    // An unchanged alignment needs no layout and keeps the line split.
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    setNeedsLayout(true);
    dropLineSplit();
}

void VelUIEditText::setMaxLength(uint32_t maxLength)
{
    if (maxLength == maxLength_)
        return;
    maxLength_ = maxLength;
    // Only a limit below the current length needs work; raising the limit never brings back text
    // already cut.
    if (!text_ || text_->unitCount() <= maxLength_)
        return;
    cutToMaxLength();
    // The caret must not point past the cut text.
    setCaretIndex(std::min(caretIndex_, text_->unitCount()));
    setNeedsLayout(true);
}

void VelUIEditText::setFilter(VelCharFilter* filter)
{
    filter_.set(filter);
    // Only when text_->filter returns true is the caret clamped to the new length and layout
    // requested.
    if (!text_ || !filter_ || !text_->filter(filter_.get()))
        return;
    setCaretIndex(std::min(caretIndex_, text_->unitCount()));
    setNeedsLayout(true);
}

void VelUIEditText::setDirectDrawing(bool direct)
{
    const uint8_t before = inputMode_;
    // Direct drawing means clearing the GeometryCache bit; only a real change of that bit requests
    // layout, and setNeedsLayout is where the cache is created or dropped.
    inputMode_ = direct ? uint8_t(inputMode_ & ~GeometryCache) : uint8_t(inputMode_ | GeometryCache);
    if (inputMode_ != before)
        setNeedsLayout(true);
}

// ---- lines and caret

void VelUIEditText::dropLineSplit()
{
    if (text_)
        text_->invalidateLines();
}

void VelUIEditText::splitText()
{
    // Returns at once when no split is pending; the cast below relies on needsSplit being true
    // only for a VelSplitStringU16.
    if (!text_ || !text_->needsSplit())
        return;
    auto* split = static_cast<VelSplitStringU16*>(text_.get());
    // NoWordWrap breaks only at line breaks; otherwise lines wrap to the content width with the
    // current font and style, so a width change needs a fresh split.
    if (inputMode_ & NoWordWrap)
        split->splitLines();
    else
        split->wordWrapDefault(font_.get(), textStyle_.get(), contentWidth());
    // Line boundaries may have moved, so the caret's column and line are recomputed from its
    // index.
    caretPositionFromIndex();
}

void VelUIEditText::caretPositionFromIndex()
{
    if (!text_)
        return;
    uint32_t column = 0, line = 0;
    // lineColumnOf may hand back a different index than it was given, and that returned index is
    // kept.
    caretIndex_ = text_->lineColumnOf(caretIndex_, &column, &line);
    caretPosition_.set(int32_t(column), int32_t(line));
}

uint32_t VelUIEditText::lineStart(uint32_t line)
{
    // The line's first unit minus the string's first unit gives its offset: a line starting at
    // units()+12 yields 12. A null pointer on either side yields 0.
    const uint16_t* units = text_->lineUnits(line, nullptr);
    return units && text_->units() ? uint32_t(units - text_->units()) : 0;
}

void VelUIEditText::setCaretIndex(uint32_t index)
{
    splitText();
    caretIndex_ = index;
    caretPositionFromIndex();
    invalidateCaret();
}

void VelUIEditText::setCaretPosition(int32_t column, int32_t line)
{
    splitText();
    if (!text_ || text_->lineCount() == 0) {
        caretPosition_.set(0, 0);
        invalidateCaret();
        return;
    }
    const int32_t lines = int32_t(text_->lineCount());
    line = std::clamp(line, 0, lines - 1);
    column = std::clamp(column, 0, int32_t(text_->lineLength(uint32_t(line))));
    caretPosition_.set(column, line);
    caretIndex_ = lineStart(uint32_t(line)) + uint32_t(column);
    invalidateCaret();
}

bool VelUIEditText::updateCaretRectIfStale()
{
    // A zero-sized caret rectangle marks it stale, which is what invalidateCaret sets.
    if (!isCaretStale())
        return false;
    splitText();
    updateCaretRect();
    return true;
}

void VelUIEditText::updateCaretRect()
{
    // Without a font nothing can be measured; the zero rectangle also keeps the caret stale.
    if (!font_) {
        caretRect_.setZero();
        return;
    }
    const VelDrawTextStyle* style = textStyle_.get();
    const float height = font_->lineHeightScaled(style, false);
    // The caret is a bar 2 wide and one scaled line high.
    caretRect_.set(0, 0, 2.0f, height);
    if (!text_)
        return;
    const uint32_t line = uint32_t(caretPosition_.y());
    uint32_t lineLength = 0;
    const uint16_t* units = text_->lineUnits(line, &lineLength);
    // The column is clamped to the line's length before its width is measured.
    const uint32_t column = std::min(uint32_t(caretPosition_.x()), lineLength);
    const float x = units ? font_->unitsWidth(units, column, style, false) : 0.0f;
    const float y = font_->textHeight(text_.get(), style, false, line + 1) - height;
    caretRect_.setOrigin(x, y);
}

void VelUIEditText::refreshTextExtent()
{
    if (font_)
        updateTextExtent();
}

void VelUIEditText::updateTextExtent()
{
    splitText();
    if (!text_ || !font_)
        return;
    // textRect_ keeps its origin as the scroll offset and takes the whole text's size here.
    textRect_.setSize(font_->widestLineWidth(text_.get(), textStyle_.get(), false, 0),
                      font_->textHeightAll(text_.get(), textStyle_.get(), false));
    // When the text fits along an axis there is nothing to scroll, so the offset on that axis
    // returns to 0.
    if (textRect_.width() <= contentWidth())
        textRect_.setX(0);
    if (textRect_.height() <= contentHeight())
        textRect_.setY(0);
}

void VelUIEditText::scrollToCaret()
{
    // Shifts the scroll offset by just enough to bring the caret inside the content frame: with
    // content from x 0 to 100 and the caret's right edge at 130, textRect_ x moves by 100 - 130 =
    // -30.
    const VelRectF content = contentFrame();
    const float left = caretRect_.x() + content.x() + textRect_.x();
    const float top = caretRect_.y() + content.y() + textRect_.y();
    const float right = left + caretRect_.width();
    const float bottom = top + caretRect_.height();
    // The right edge is checked first; when it overflows, the left edge is not looked at.
    if (right > content.maxX())
        textRect_.setX(textRect_.x() + content.maxX() - right);
    else if (left < content.x())
        textRect_.setX(textRect_.x() + content.x() - left);
    if (bottom > content.maxY())
        textRect_.setY(textRect_.y() + content.maxY() - bottom);
    else if (top < content.y())
        textRect_.setY(textRect_.y() + content.y() - top);
}

// ---- layout and drawing

void VelUIEditText::setNeedsLayout(bool needs)
{
    // storeNeedsLayout reports whether the flag changed; a request with needs true resets the
    // cache even when the flag was already set.
    const bool changed = storeNeedsLayout(needs);
    if (changed || needs) {
        // Without GeometryCache any cache is dropped; with it, one is made on first need or
        // emptied and marked for rebuild. cacheStyle_ is cleared in every case so drawContent
        // binds the style anew.
        if (!(inputMode_ & GeometryCache)) {
            cache_.reset();
        } else if (!cache_) {
            cache_ = VelRef<VelVertexArrayData>::adopt(new (std::nothrow) VelVertexArrayData());
        } else {
            // An emptied cache is never drawn as it stands.
            cache_->clearArrays();
            cache_->clearIndices();
            cache_->markNeedsUpdate();
        }
        cacheStyle_ = nullptr;
    }
    // Every layout request also drops the line split, so wrapping follows the new size.
    if (text_ && needs)
        text_->invalidateLines();
}

void VelUIEditText::layoutSubviews()
{
    // Without text nothing is measured, and the caret and scroll offset stay as they are.
    if (!text_)
        return;
    splitText();
    if (font_)
        updateTextExtent();
    // Scrolling follows only a recomputed caret, so an unchanged caret leaves the scroll offset
    // alone.
    if (isCaretStale()) {
        updateCaretRect();
        scrollToCaret();
    }
    if (cache_)
        cache_->markNeedsUpdate();
}

bool VelUIEditText::sizeToFit()
{
    // Only views flagged to wrap width or height are resized, and only when both a font and text
    // exist.
    if (!font_ || !text_ || !hasAnyFlag(wrapWidth | wrapHeight))
        return false;
    splitText();
    const VelRectF content = contentFrame();
    VelRectF sized = content;
    if (hasAnyFlag(wrapWidth))
        sized.setWidth(font_->textWidth(text_.get(), textStyle_.get(), false));
    if (hasAnyFlag(wrapHeight))
        sized.setHeight(font_->textHeightAll(text_.get(), textStyle_.get(), false));
    // A change that vanishes after rounding counts as none, and false is returned.
    if (sized.equalsRounded(&content))
        return false;
    setContentFrame(&sized);
    return true;
}

void VelUIEditText::drawContent(uint8_t state)
{
    // The caret is brought up to date before drawing even without a layout pass, scrolling when it
    // was recomputed.
    if (updateCaretRectIfStale())
        scrollToCaret();
    if (!text_ || !font_)
        return;
    const VelRectF content = contentFrame();
    // The state's style is used both to draw the focused caret and, when it is a text style, to
    // draw the text.
    VelDrawStyle* stateStyle = textStyle_ ? textStyle_->styleForState(state) : nullptr;
    if (isFocused() && stateStyle) {
        VelRectF caret = caretRect_;
        // The caret rectangle is in text coordinates; adding the content origin and the scroll
        // offset places it in the view.
        caret.setOrigin(caret.x() + content.x() + textRect_.x(), caret.y() + content.y() + textRect_.y());
        VelPrimitiveDraw::drawStyledRectangle(caret, stateStyle, VelCameraNode::isCurrent2D() == 1);
    }

    float x = content.x();
    // The anchor follows the alignment: left edge, right edge or centre, so 200-wide content
    // starting at x 10 centres at 110, and drawTextScaled aligns the text to that point.
    switch (horizontalAlignment(alignment_, VelAlignLeft)) {
    case VelAlignRight:
        x = content.maxX();
        break;
    case VelAlignCenter:
        x = content.x() + content.width() / 2;
        break;
    default:
        break;
    }
    float y = content.y();
    switch (verticalAlignment(alignment_, VelAlignTop)) {
    case VelAlignBottom:
        y = content.maxY();
        break;
    case VelAlignMiddle:
        y = content.y() + content.height() / 2;
        break;
    default:
        break;
    }
    const VelDrawTextStyle* style = textStyle_.get();
    if (stateStyle && stateStyle->styleKind() == VelDrawStyle::KindTextStyle)
        style = static_cast<const VelDrawTextStyle*>(stateStyle);
    // The cache holds the geometry of one style; another state's rebuilds it.
    if (cache_ && style != cacheStyle_) {
        cache_->markNeedsUpdate();
        cacheStyle_ = style;
    }
    // Single-line fields pass 1 as the line argument, multi-line fields pass 0.
    const uint32_t lines = (inputMode_ & MultiLine) ? 0 : 1;
    font_->drawTextScaled(text_.get(), alignment_, style, cache_.get(), x + textRect_.x(), y + textRect_.y(), 1.0f,
                          1.0f, lines);
}

void VelUIEditText::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::EditTextBackground));
    VelDrawTextStyle* text = theme->textStyle(VelUITheme::EditTextText);
    // Falls back to the label text style when the theme has no edit-text style.
    setTextStyle(text ? text : theme->textStyle(VelUITheme::LabelText));
    setFont(theme->font(VelUITheme::ProportionalMedium));
    if (recursive)
        applyThemeToChildren(theme, true);
    setNeedsLayout(true);
}

// ---- focus and keys

void VelUIEditText::didBecomeFocused()
{
    VelUIControl::didBecomeFocused();
    // The focus gain goes out as EventMarked when masked.
    sendIfMasked(EventMarked, 0);
}

void VelUIEditText::didResignFocus()
{
    // The control's state change releases the focus again, which calls
    // back here; the event goes out once.
    if (resigning_)
        return;
    resigning_ = true;
    VelUIControl::didResignFocus();
    resigning_ = false;
    sendIfMasked(EventUnmarked, 0);
}

uint16_t VelUIEditText::typedUnit(const VelKey* key) const
{
    // Navigation and deletion keys type nothing; handleEditingKey acts on them.
    switch (key->code()) {
    case VelKey::KeyBackspace:
    case VelKey::KeyDelete:
    case VelKey::KeyUp:
    case VelKey::KeyDown:
    case VelKey::KeyRight:
    case VelKey::KeyLeft:
    case VelKey::KeyHome:
    case VelKey::KeyEnd:
        return 0;
    default:
        break;
    }
    const bool multiLine = (inputMode_ & MultiLine) != 0;
    // Return types nothing in a single-line field, so it reaches handleEditingKey and ends the
    // edit.
    if (key->code() == VelKey::KeyReturn && !multiLine)
        return 0;
    const uint16_t unit = key->character();
    // Units from 32 upward except DEL (127) are typed, and CR or LF only in multi-line fields; a
    // tab (9) yields 0.
    if ((unit >= 32 && unit != 127) || (multiLine && (unit == 13 || unit == 10)))
        return unit;
    return 0;
}

void VelUIEditText::insertUnit(uint16_t unit)
{
    VelStringU16 typed(&unit, 1);
    // The target sees the unit before it is inserted; the typed string is a local, so the argument
    // is valid only during the action.
    sendIfMasked(EventCharacter, reinterpret_cast<uintptr_t>(&typed));
    // A failed allocation leaves the text as it was (or without one):
    // nothing changed, so nothing moves and nothing is reported.
    if (text_) {
        const uint32_t before = text_->unitCount();
        text_->insert(caretIndex_, &unit, 1);
        if (text_->unitCount() == before)
            return;
    } else {
        VelRef<VelStringU16> created;
        if (inputMode_ & MultiLine)
            created = VelRef<VelStringU16>::adopt(new (std::nothrow) VelSplitStringU16(&unit, 1));
        else
            created = VelRef<VelStringU16>::adopt(new (std::nothrow) VelStringU16(&unit, 1));
        if (!created || created->unitCount() == 0)
            return;
        // A new string holds only the typed unit, so the caret starts at 0 and the increment below
        // puts it after that unit.
        text_ = created;
        caretIndex_ = 0;
    }
    // The caret moves past the new unit before the lines are redone, so its column and line come
    // from the new index.
    ++caretIndex_;
    dropLineSplit();
    splitText();
    caretPositionFromIndex();
    invalidateCaret();
    setNeedsLayout(true);
    sendIfMasked(EventChanged, reinterpret_cast<uintptr_t>(text_.get()));
}

int VelUIEditText::keyDown(VelKey* key)
{
    if (!key)
        return 0;
    // The actions may drop the owner's reference to this field.
    VelRef<VelUIEditText> self(this);
    // A positive answer from the control's handling consumes the key before any editing.
    if (VelUIControl::keyDown(key) > 0)
        return 1;
    uint16_t unit = typedUnit(key);
    // A unit the filter rejects, or one that would pass the maximum length, is not inserted; the
    // key then goes to handleEditingKey by its code.
    if (unit && filter_ && !filter_->accepts(unit))
        unit = 0;
    if (unit && (text_ ? text_->unitCount() : 0) >= maxLength_)
        unit = 0;
    if (unit) {
        insertUnit(unit);
        return 1;
    }
    return handleEditingKey(key->code());
}

int VelUIEditText::handleEditingKey(uint32_t code)
{
    splitText();
    const bool hasText = text_ && !text_->isEmpty();
    const int32_t column = caretPosition_.x();
    const int32_t line = caretPosition_.y();
    switch (code) {
    case VelKey::KeyUp:
        // Line moves keep the column, and setCaretPosition clamps it to the target line's length.
        if (line > 0)
            setCaretPosition(column, line - 1);
        return 1;
    case VelKey::KeyDown:
        // setCaretPosition also clamps the line to the last one.
        if (hasText && uint32_t(line) < text_->lineCount())
            setCaretPosition(column, line + 1);
        return 1;
    case VelKey::KeyRight:
        if (hasText && caretIndex_ < text_->unitCount())
            setCaretIndex(caretIndex_ + 1);
        return 1;
    case VelKey::KeyLeft:
        if (caretIndex_ > 0)
            setCaretIndex(caretIndex_ - 1);
        return 1;
    case VelKey::KeyHome:
        if (hasText)
            setCaretPosition(0, line);
        return 1;
    case VelKey::KeyEnd:
        if (hasText)
            setCaretPosition(int32_t(text_->lineLength(uint32_t(line))), line);
        return 1;
    case VelKey::KeyBackspace:
        // The unit before the caret is removed and the caret steps back onto its place.
        if (hasText && caretIndex_ > 0) {
            text_->erase(caretIndex_ - 1, 1);
            dropLineSplit();
            setCaretIndex(caretIndex_ - 1);
            setNeedsLayout(true);
        }
        return 1;
    case VelKey::KeyDelete:
        if (hasText && caretIndex_ < text_->unitCount()) {
            text_->erase(caretIndex_, 1);
            dropLineSplit();
            // The index stays, but setting it again recomputes its column and line over the
            // rejoined lines.
            setCaretIndex(caretIndex_);
            setNeedsLayout(true);
        }
        return 1;
    case VelKey::KeyReturn:
        // In a multi-line field Return is normally typed as a break in keyDown; here it has been
        // refused by the filter or the length limit and is consumed without effect.
        if (inputMode_ & MultiLine)
            return 1;
        dropLineSplit();
        setNeedsLayout(true);
        // A single-line Return ends editing: focus is released before EventReturn is sent.
        setFocus(nullptr);
        sendIfMasked(EventReturn, 0);
        return 1;
    default:
        return 0;
    }
}

int VelUIEditText::keyUp(VelKey* key)
{
    // Any positive answer from the control's handling becomes 1; otherwise key-ups are not
    // handled.
    return VelUIControl::keyUp(key) > 0 ? 1 : 0;
}

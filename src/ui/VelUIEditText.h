// The toolkit's editable text field: holds a 16-bit text up to a maximum
// length, optionally through a character filter, keeps a caret, scrolls the
// text so the caret stays in view, and edits the text from key presses.
// The only view kind that takes the input focus.
#pragma once

#include <cstdint>
#include <string>

#include "core/VelRef.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelPoint.h"
#include "math/VelRect.h"
#include "text/VelCharFilter.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"
#include "ui/VelUIControl.h"

class VelUIEditText : public VelUIControl {
public:
    enum InputMode : uint8_t {
        GeometryCache = 1,
        MultiLine = 2,
        NoWordWrap = 4,
    };

    VelUIEditText();
    explicit VelUIEditText(uint8_t inputMode);
    VelUIEditText(uint8_t inputMode, uint32_t viewFlags);
    explicit VelUIEditText(const VelRectF& frame);
    VelUIEditText(const VelRectF& frame, uint8_t inputMode);
    VelUIEditText(const VelRectF& frame, uint8_t inputMode, uint32_t viewFlags);
    ~VelUIEditText() override;

    void layoutSubviews() override;
    bool canBecomeFocused() const override { return !isDisabled(); }
    void didBecomeFocused() override;
    void didResignFocus() override;
    bool focusesOnClick() const override { return isEnabled(); }
    bool sizeToFit() override;
    void drawContent(uint8_t state) override;
    void setNeedsLayout(bool needs) override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeEditText; }
    int keyDown(VelKey* key) override;
    int keyUp(VelKey* key) override;

    // Releases the geometry cache, text, style, font and filter.
    void clear();

    VelStringU16* text() const { return text_.get(); }
    VelStringU16* mutableText();
    // Empty without text.
    std::string textString(uint32_t escapeFlags) const;
    // Null or empty removes the text. Multi-line fields keep a split
    // string; others turn line breaks into spaces. Then the filter and the
    // maximum length apply and the caret goes to the start.
    void setText(const VelStringU16* text);
    void setTextC(const char* text, uint32_t escapeFlags);
    void setPlainText(const VelStringU16* text);
    void setPlainTextC(const char* text, uint32_t escapeFlags);
    void setSplitText(const VelStringU16* text);
    void setSplitTextC(const char* text, uint32_t escapeFlags);

    void setTextStyle(VelDrawTextStyle* style);
    VelDrawTextStyle* textStyle() const { return textStyle_.get(); }
    VelDrawTextStyle* mutableTextStyle();
    void setFont(VelFont* font);
    VelFont* font() const { return font_.get(); }
    void setAlignment(uint8_t alignment);
    uint8_t alignment() const { return alignment_; }
    // Cuts a longer text and keeps the caret inside it.
    void setMaxLength(uint32_t maxLength);
    uint32_t maxLength() const { return maxLength_; }
    // Removes the units the new filter rejects from the text.
    void setFilter(VelCharFilter* filter);
    VelCharFilter* filter() const { return filter_.get(); }
    void setDirectDrawing(bool direct);
    bool usesGeometryCache() const { return (inputMode_ & GeometryCache) != 0; }
    uint8_t inputMode() const { return inputMode_; }
    // The text's triangles, kept across frames; null unless the field keeps
    // a geometry cache and has been marked for layout since.
    VelVertexArrayData* geometryCache() const { return cache_.get(); }

    void setCaretIndex(uint32_t index);
    void setCaretPosition(int32_t column, int32_t line);
    uint32_t caretIndex() const { return caretIndex_; }
    const VelPoint2I& caretPosition() const { return caretPosition_; }
    void invalidateCaret() { caretRect_.setSize(0, 0); }
    bool isCaretStale() const { return caretRect_.width() == 0 && caretRect_.height() == 0; }
    // True when the caret rectangle had to be recomputed.
    bool updateCaretRectIfStale();
    const VelRectF& caretRect() const { return caretRect_; }
    // Origin: the text's scroll offset; size: the extent of the whole text.
    const VelRectF& textRect() const { return textRect_; }
    void refreshTextExtent();

private:
    void sendIfMasked(uint16_t event, uintptr_t argument);
    // Splits a split string that has no lines, then follows the caret index.
    void splitText();
    void dropLineSplit();
    // Filter, maximum length, caret to the start, layout.
    void afterTextStored();
    void cutToMaxLength();
    void caretPositionFromIndex();
    void updateCaretRect();
    void updateTextExtent();
    void scrollToCaret();
    // The unit a key types, 0 for none.
    uint16_t typedUnit(const VelKey* key) const;
    void insertUnit(uint16_t unit);
    // 1 handled (whether or not anything moved), 0 not an editing key.
    int handleEditingKey(uint32_t code);
    uint32_t lineStart(uint32_t line);

    VelRef<VelStringU16> text_;
    uint32_t maxLength_ = 0;
    VelRef<VelDrawTextStyle> textStyle_;
    uint8_t alignment_ = 0;
    VelRef<VelFont> font_;
    VelRef<VelVertexArrayData> cache_;
    // The style the cache was built with; a state with another style rebuilds it.
    const VelDrawTextStyle* cacheStyle_ = nullptr;
    uint8_t inputMode_ = 0;
    uint32_t caretIndex_ = 0;
    VelPoint2I caretPosition_;
    VelRectF caretRect_;
    VelRectF textRect_;
    VelRef<VelCharFilter> filter_;
    bool resigning_ = false;
};

// An in-picture console: a scrolling list of output lines above a one-line
// input field. A confirmed line is echoed, kept in a history that up and
// down recall, and handed to a handler (usually a command line controller).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/VelRef.h"
#include "core/VelWeak.h"
#include "graphics/VelDrawTextStyle.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"
#include "ui/VelUIEditText.h"
#include "ui/VelUIScrollView.h"
#include "ui/VelUIView.h"

class VelCommandLineController;
struct VelKey;

class VelUICommandLineView : public VelUIView {
public:
    // A member of the target, called with the console and the line typed.
    using CommandHandler = int8_t (VelObject::*)(VelObject* sender, const std::string* line);

    VelUICommandLineView();
    ~VelUICommandLineView() override;

    void layoutSubviews() override;
    // A shown console focuses its field; a hidden one gives the focus up.
    void setHidden(int32_t mode) override;
    void applyTheme(VelUITheme* theme, bool recursive) override;

    // The controller executes the lines; it is not told of the view.
    void setController(VelCommandLineController* controller);
    void setCommandHandler(VelObject* target, CommandHandler handler);
    template <typename T>
    void setCommandHandler(T* target, int8_t (T::*handler)(VelObject*, const std::string*))
    {
        setCommandHandler(static_cast<VelObject*>(target), static_cast<CommandHandler>(handler));
    }

    // Keeps at most the output line limit, dropping the oldest.
    void addOutputLine(const VelStringU16* text, bool isCommand);
    void addOutputLineC(const char* text, uint32_t escapeFlags, bool isCommand);
    void print(const char* text, uint32_t escapeFlags) { addOutputLineC(text, escapeFlags, false); }
    uint32_t outputLineCount() const;
    void clearOutput();
    void clearHistory() { history_.clear(); }
    uint32_t historyCount() const { return uint32_t(history_.size()); }
    // Newest first; null past the end.
    VelStringU16* historyAt(uint32_t index) const;
    int32_t historyPosition() const { return historyPosition_; }

    // Confirms the input line (the field's return does it).
    int32_t submit();
    // Up steps to older entries, down to newer; 1 when the key was used.
    int32_t recallHistory(const VelKey* key);

    void setInputText(const VelStringU16* text);
    void setInputTextC(const char* text, uint32_t escapeFlags);
    void setInputMaxLength(uint32_t maxLength);
    uint32_t inputMaxLength() const;
    VelFont* inputFont() const;
    VelUIEditText* inputField() const { return inputField_.get(); }
    VelUIScrollView* outputArea() const { return outputArea_.get(); }
    VelUIView* outputContent() const;
    VelDrawTextStyle* outputTextStyle() const { return outputStyle_.get(); }
    VelDrawTextStyle* commandTextStyle() const { return commandStyle_.get(); }

    void setFont(VelFont* font);
    void setOutputTextStyle(VelDrawTextStyle* style);
    void setCommandTextStyle(VelDrawTextStyle* style);
    void setTextScale(bool output, bool command, bool input, float scale);

private:
    int32_t onInputAction(VelUIControl* sender, uint32_t event, uintptr_t argument);
    // Every output line that shows the old style takes the new one.
    void replaceLineStyle(VelDrawTextStyle* oldStyle, VelDrawTextStyle* newStyle);

    VelRef<VelUIScrollView> outputArea_;
    VelRef<VelUIEditText> inputField_;
    VelRef<VelDrawTextStyle> outputStyle_;
    VelRef<VelDrawTextStyle> commandStyle_;
    uint16_t historyLimit_ = 32;
    uint32_t outputLineLimit_ = 32;
    int32_t historyPosition_ = -1;
    std::vector<VelRef<VelStringU16>> history_;
    VelWeak<VelObject> handlerTarget_;
    CommandHandler handler_ = nullptr;
};

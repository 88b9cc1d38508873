// One key event as the platform reports it: a key code numbered like the
// SDL 1.2 key symbols, modifier bits, the typed character and a repeat flag.
#pragma once

#include <cstdint>

struct VelKey {
    static constexpr uint32_t kNone = 65535;

    enum Modifier : uint16_t {
        ModLeftShift = 0x0001,
        ModRightShift = 0x0002,
        ModLeftCtrl = 0x0004,
        ModRightCtrl = 0x0008,
        ModLeftAlt = 0x0010,
        ModRightAlt = 0x0020,
        ModLeftCommand = 0x0040,
        ModRightCommand = 0x0080,
        ModNumPad = 0x0100,
        ModCapsLock = 0x0200,
    };

    // Codes the engine and its callers test for.
    enum Code : uint32_t {
        KeyBackspace = 8,
        KeyTab = 9,
        KeyReturn = 13,
        KeyEscape = 27,
        KeySpace = 32,
        KeyDelete = 127,
        KeyUp = 273,
        KeyDown = 274,
        KeyRight = 275,
        KeyLeft = 276,
        KeyInsert = 277,
        KeyHome = 278,
        KeyEnd = 279,
        KeyPageUp = 280,
        KeyPageDown = 281,
        KeyF1 = 282,
    };

    VelKey() = default;
    VelKey(uint32_t code, uint16_t modifiers, uint16_t character, int8_t repeat)
        : code_(code), modifiers_(modifiers), character_(character), repeat_(repeat)
    {
    }

    void clear() { *this = VelKey(); }
    void set(uint32_t code, uint16_t modifiers, uint16_t character, int8_t repeat)
    {
        *this = VelKey(code, modifiers, character, repeat);
    }

    uint32_t code() const { return code_; }
    uint16_t modifiers() const { return modifiers_; }
    uint16_t character() const { return character_; }
    int8_t repeat() const { return repeat_; }
    // The display name of the code; null without a name or a built table.
    const char* name() const;

private:
    uint32_t code_ = kNone;
    uint16_t modifiers_ = 0;
    uint16_t character_ = 0;
    int8_t repeat_ = 0;
};

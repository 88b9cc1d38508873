// One argument of a console command's template: an upper-case name and the
// modifiers that say how the word and its value are checked.
#pragma once

#include <cstdint>
#include <string>

struct VelCommandTemplateItem {
    enum Modifier : uint8_t {
        Required = 1,   // /A: the name must occur in the line
        Keyword = 2,    // /K: the next word is its value
        Switch = 4,     // /S: the word stands alone
        Numeric = 8,    // /N: the value is a number
        Multiple = 16,  // /M: every remaining word is a value
        Final = 32,     // /F: nothing may follow the item and its value
    };

    std::string name;
    uint8_t modifiers = 0;

    bool has(uint8_t modifier) const { return (modifiers & modifier) != 0; }
};

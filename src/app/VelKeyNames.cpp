/*
 * Builds one shared table of 324 key names, indexed by key code. Printable codes point to
 * one-character strings in static storage, and named keys point to string literals. create reuses
 * an existing holder and rebuilds its table in place, instance returns the holder, and destroy
 * frees it.
 */
#include "app/VelKeyNames.h"

#include <new>

namespace {

VelKeyNames* sharedNames = nullptr;

// One-character names of the printable codes, indexed by the code itself,
// so each entry can point into static storage.
char printableNames[128][2];

}  // namespace

void VelKeyNames::create()
{
    if (!sharedNames)
        sharedNames = new (std::nothrow) VelKeyNames;
    if (sharedNames)
        sharedNames->build();
}

VelKeyNames* VelKeyNames::instance()
{
    return sharedNames;
}

void VelKeyNames::destroy()
{
    delete sharedNames;
    sharedNames = nullptr;
}

const char* VelKeyNames::name(int32_t code) const
{
    // Codes outside 0 to 323 give null, for example 400.
    if (code < 0 || code >= kTableSize)
        return nullptr;
    return names_[code];
}

void VelKeyNames::build()
{
    // Starts from an all-null table, so every code not set below has no name.
    for (const char*& entry : names_)
        entry = nullptr;

    auto printable = [this](int code, char shown) {
        printableNames[code][0] = shown;
        printableNames[code][1] = '\0';
        names_[code] = printableNames[code];
    };
    printable(32, ' ');
    printable(39, '\'');
    // Codes 44 to 57 are printable characters shown as themselves.
    for (int c = 44; c <= 57; ++c)
        printable(c, static_cast<char>(c));
    printable(59, ';');
    printable(61, '=');
    for (int c = 91; c <= 93; ++c)
        printable(c, static_cast<char>(c));
    printable(96, '`');
    // Letter codes are shown in upper case: 97 minus 32 gives 65, shown as 'A'.
    for (int c = 97; c <= 122; ++c)
        printable(c, static_cast<char>(c - 32));

    names_[8] = "Backspace";
    names_[9] = "Tab";
    names_[13] = "Return";
    names_[27] = "Esc";
    names_[127] = "Delete";

    static const char* const keypad[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
                                         "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9",
                                         ".",        "Keypad /", "Keypad *", "Keypad -", "Keypad +",
                                         "Keypad Enter", "Keypad ="};
    // The 17 keypad names fill codes 256 to 272 in order.
    for (int i = 0; i < 17; ++i)
        names_[256 + i] = keypad[i];

    static const char* const editing[] = {"Up", "Down", "Right", "Left", "Insert",
                                          "Home", "End", "PageUp", "PageDown"};
    // Codes 273 to 281 line up with KeyUp through KeyPageDown in VelKey.
    for (int i = 0; i < 9; ++i)
        names_[273 + i] = editing[i];

    static const char* const function[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",  "F7", "F8",
                                           "F9", "F10", "F11", "F12", "F13", "F14", "F15"};
    // F1 to F15 take codes 282 to 296, starting at KeyF1.
    for (int i = 0; i < 15; ++i)
        names_[282 + i] = function[i];

    // Codes left out between these entries, such as 302, stay null.
    names_[300] = "NumLock";
    names_[301] = "Caps Lock";
    names_[303] = "Right Shift";
    names_[304] = "Left Shift";
    names_[305] = "Right Ctrl";
    names_[306] = "Left Ctrl";
    names_[307] = "Right Alt";
    names_[308] = "Left Alt";
    names_[309] = "Right Meta";
    names_[310] = "Left Meta";
    names_[320] = "Power";
    names_[321] = "Euro";
    names_[322] = "Undo";
}

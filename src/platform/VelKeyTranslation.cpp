/*
 * Maps SDL2 keys onto the engine's numbering and modifier bits. Keys below 256 pass through
 * unchanged, except 128 to 159. Other keys are looked up in a fixed table, and anything not found
 * gets VelKey::kNone. translateModifiers reuses translateKeyCode, so keypad keys also set the
 * numeric-pad bit. firstCharacterOf decodes a text event's character from UTF-8.
 */
#include "platform/VelKeyTranslation.h"

#include "app/VelKey.h"

namespace {

// One row of the key table; the search takes the first row whose key matches.
struct KeyPair {
    SDL_Keycode key;
    uint16_t code;
};

// Keys outside the printable range, with their 1.2 numbers.
constexpr KeyPair kSpecialKeys[] = {
    {SDLK_PAUSE, 19},         {SDLK_CLEAR, 12},        {SDLK_KP_0, 256},        {SDLK_KP_1, 257},
    {SDLK_KP_2, 258},         {SDLK_KP_3, 259},        {SDLK_KP_4, 260},        {SDLK_KP_5, 261},
    {SDLK_KP_6, 262},         {SDLK_KP_7, 263},        {SDLK_KP_8, 264},        {SDLK_KP_9, 265},
    {SDLK_KP_PERIOD, 266},    {SDLK_KP_DIVIDE, 267},   {SDLK_KP_MULTIPLY, 268}, {SDLK_KP_MINUS, 269},
    {SDLK_KP_PLUS, 270},      {SDLK_KP_ENTER, 271},    {SDLK_KP_EQUALS, 272},   {SDLK_UP, 273},
    {SDLK_DOWN, 274},         {SDLK_RIGHT, 275},       {SDLK_LEFT, 276},        {SDLK_INSERT, 277},
    {SDLK_HOME, 278},         {SDLK_END, 279},         {SDLK_PAGEUP, 280},      {SDLK_PAGEDOWN, 281},
    {SDLK_F1, 282},           {SDLK_F2, 283},          {SDLK_F3, 284},          {SDLK_F4, 285},
    {SDLK_F5, 286},           {SDLK_F6, 287},          {SDLK_F7, 288},          {SDLK_F8, 289},
    {SDLK_F9, 290},           {SDLK_F10, 291},         {SDLK_F11, 292},         {SDLK_F12, 293},
    {SDLK_F13, 294},          {SDLK_F14, 295},         {SDLK_F15, 296},         {SDLK_NUMLOCKCLEAR, 300},
    {SDLK_CAPSLOCK, 301},     {SDLK_SCROLLLOCK, 302},  {SDLK_RSHIFT, 303},      {SDLK_LSHIFT, 304},
    {SDLK_RCTRL, 305},        {SDLK_LCTRL, 306},       {SDLK_RALT, 307},        {SDLK_LALT, 308},
    {SDLK_LGUI, 311},         {SDLK_RGUI, 312},        {SDLK_MODE, 313},        {SDLK_HELP, 315},
    {SDLK_PRINTSCREEN, 316},  {SDLK_SYSREQ, 317},      {SDLK_MENU, 319},        {SDLK_POWER, 320},
    {SDLK_UNDO, 322},
};

struct ModPair {
    uint16_t sdl;
    uint16_t bits;
};

// Several SDL flags set at once simply OR their engine bits together.
constexpr ModPair kModifiers[] = {
    {KMOD_LSHIFT, VelKey::ModLeftShift}, {KMOD_RSHIFT, VelKey::ModRightShift},
    {KMOD_LCTRL, VelKey::ModLeftCtrl},   {KMOD_RCTRL, VelKey::ModRightCtrl},
    {KMOD_LALT, VelKey::ModLeftAlt},     {KMOD_RALT, VelKey::ModRightAlt},
    {KMOD_LGUI, VelKey::ModLeftCommand}, {KMOD_RGUI, VelKey::ModRightCommand},
    {KMOD_CAPS, VelKey::ModCapsLock},
};

}  // namespace

// Codes 128 to 159 fail the first test and fall to the table search, and a key in neither place
// yields kNone. Example: 'a' (97) returns 97, and SDLK_KP_5 returns 261.
uint32_t translateKeyCode(SDL_Keycode key)
{
    // Printable keys keep their character; Latin-1 keys their code point.
    if (key > 0 && key < 256 && !(key >= 128 && key < 160))
        return static_cast<uint32_t>(key);
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.key == key)
            return pair.code;
    return VelKey::kNone;
}

uint16_t translateModifiers(uint16_t sdlModifiers, SDL_Keycode key)
{
    uint16_t bits = 0;
    for (const ModPair& pair : kModifiers)
        if (sdlModifiers & pair.sdl)
            bits |= pair.bits;
    const uint32_t code = translateKeyCode(key);
    // 256 to 272 are exactly the keypad rows of kSpecialKeys, SDLK_KP_0 through SDLK_KP_EQUALS;
    // e.g. SDLK_KP_ENTER gives 271 and gains ModNumPad.
    if (code >= 256 && code <= 272)
        bits |= VelKey::ModNumPad;
    return bits;
}

uint16_t firstCharacterOf(const char* utf8)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    if (!s || s[0] == 0)
        return 0;
    if (s[0] < 0x80)
        return s[0];
    // Each continuation byte is tested before the next one is read, so a terminating zero ends the
    // tests without reading past it. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80)
        return static_cast<uint16_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
    if ((s[0] & 0xF0) == 0xE0 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80)
        return static_cast<uint16_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
    // Four-byte sequences, stray continuation bytes and sequences cut short all end here.
    return 0;
}

/*
 * Checks the three free helpers that turn SDL key codes, modifier masks and UTF-8 text into the
 * numbering the application uses. Each case is compared against the value the helper must return,
 * and the failing input is printed beside the mismatch.
 */
#include "platform/VelKeyTranslation.h"

#include <gtest/gtest.h>

// Named keys map to fixed codes, and 0xE4 passes through unchanged. SDLK_F24 and 0x20AC both
// expect 65535, the value given to keys that have no place in that numbering.
TEST(VelKeyTranslation, MapsSDLKeysToTheOldNumbering)
{
    struct Case {
        SDL_Keycode key;
        uint32_t code;
    } cases[] = {
        {SDLK_a, 97},       {SDLK_1, 49},         {SDLK_SPACE, 32},    {SDLK_BACKSPACE, 8},
        {SDLK_RETURN, 13},  {SDLK_ESCAPE, 27},    {SDLK_DELETE, 127},  {SDLK_KP_0, 256},
        {SDLK_KP_9, 265},   {SDLK_KP_ENTER, 271}, {SDLK_UP, 273},      {SDLK_LEFT, 276},
        {SDLK_PAGEDOWN, 281}, {SDLK_F1, 282},     {SDLK_F15, 296},     {SDLK_RSHIFT, 303},
        {SDLK_LCTRL, 306},  {SDLK_LGUI, 311},     {SDLK_RGUI, 312},    {SDLK_PAUSE, 19},
        {SDLK_PRINTSCREEN, 316}, {0xE4, 0xE4},    {SDLK_F24, 65535},   {0x20AC, 65535},
    };
    // The key is streamed after each expectation, so a failure names the SDL code that went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(translateKeyCode(c.key), c.code) << c.key;
}

TEST(VelKeyTranslation, ModifiersAndCharacters)
{
    // Several modifier flags are combined in one mask, and all of them must fold into a single
    // expected value for an ordinary letter key.
    EXPECT_EQ(translateModifiers(KMOD_LSHIFT | KMOD_RCTRL | KMOD_RGUI | KMOD_CAPS, SDLK_a), 0x0289);
    EXPECT_EQ(translateModifiers(KMOD_NUM, SDLK_KP_PLUS), 0x0100) << "keypad keys carry the numeric-pad bit";
    // KMOD_MODE contributes nothing, so the expected result is 0.
    EXPECT_EQ(translateModifiers(KMOD_MODE, SDLK_a), 0);
    struct Case {
        const char* text;
        uint16_t character;
    } cases[] = {{"", 0}, {"q", 'q'}, {"\xC3\xA4", 0xE4}, {"\xE2\x82\xAC", 0x20AC}, {"\xF0\x9F\x98\x80", 0},
                 {"\xC3", 0}};
    // Only the first character of each string counts; input that cannot give one must yield 0.
    for (const Case& c : cases)
        EXPECT_EQ(firstCharacterOf(c.text), c.character) << c.text;
    // A null pointer is accepted and treated like input with no character.
    EXPECT_EQ(firstCharacterOf(nullptr), 0);
}

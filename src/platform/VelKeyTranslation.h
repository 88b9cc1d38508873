// Translation of SDL2 key events into the engine's key codes (numbered like
// the SDL 1.2 key symbols) and modifier bits.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

// The engine's code for an SDL key; 65535 for keys it has no code for.
uint32_t translateKeyCode(SDL_Keycode key);
// The engine's modifier bits for SDL's modifier state; keypad keys also
// get the numeric-pad bit.
uint16_t translateModifiers(uint16_t sdlModifiers, SDL_Keycode key);
// The first character of UTF-8 text as one 16-bit unit; 0 for empty text
// and for characters beyond 16 bits.
uint16_t firstCharacterOf(const char* utf8);

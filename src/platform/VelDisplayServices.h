// The display services the engine and the demo call: the full-screen state
// and switch requests, the window's activation and the mouse pointer's
// visibility. Each answers 0 (or does nothing) while no platform runs.
#pragma once

#include <cstdint>

// 1 while the display is a full screen.
int16_t isFullscreen();
// 1 when a switch to full screen (or to a window) was set for the next
// tick, 0 when the display already is one.
int16_t requestFullscreen();
int16_t requestWindowed();
// Switches at once.
void toggleFullscreen();
void screenToFront();
int16_t isWindowActive();
// Nesting: the pointer is hidden while hides outnumber shows.
void hideMousePointer();
void showMousePointer();
bool isMousePointerHidden();

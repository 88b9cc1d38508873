// Display modes read from SDL: the desktop's mode, the list of full-screen
// modes (refresh-rate duplicates and empty entries dropped) and the
// information of one mode by id. A mode id is derived from the size, so it
// stays the same from run to run.
#pragma once

#include <cstdint>
#include <vector>

#include "app/VelScreenMode.h"

// The id of the mode of that size.
uint32_t screenModeIdForSize(uint16_t width, uint16_t height);
// 0; -1 for id -1 or no output; -2 when the display has no mode of that id
// (out then holds 0 x 0, depth 0 and the id).
int32_t readDisplayModeInfo(uint32_t displayId, VelScreenMode* out);
// The desktop's mode: 0; -1 without output or video; -2 when unreadable.
int32_t currentScreenMode(VelScreenMode* out);
// Replaces the list's content with the display's modes of at least minDepth
// and an aspect ratio within the range; the count, -1 without a list.
int32_t listScreenModes(int32_t minDepth, std::vector<VelScreenMode>* out, float minAspect, float maxAspect);
// The filtering of listScreenModes over a given list of modes.
int32_t filterScreenModes(const std::vector<VelScreenMode>& all, int32_t minDepth, std::vector<VelScreenMode>* out,
                          float minAspect, float maxAspect);

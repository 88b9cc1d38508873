// The resource types of the text layer (fonts, font descriptions and font
// sets): their loaders and prepare steps for the resource manager.
#pragma once

#include <cstdint>

class VelFont;

// Fills the resource manager's font, font_info and font_info_set rows.
void registerTextResourceTypes();

// Uploads the font's glyph texture when it has one: -1 for null, else 0.
int32_t prepareFont(VelFont* font);

// Saving the frame just drawn as a TGA picture, for every picture set of
// the preview tool.
#pragma once

#include <string>

// Waits for the drawing, then writes the bottom-left width x height of the
// bound framebuffer to file: 0, or -1 with *error saying why (a pending GL
// error counts as a failure of the frame).
int savePicture(const std::string& file, int width, int height, std::string* error);

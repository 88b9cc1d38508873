// Grabbing the framebuffer into a CPU image (screenshots, pixel checks):
// three bytes per pixel in blue-green-red order, bottom row first, the
// image recording that order so it samples and saves the right way up.
#pragma once

#include <cstdint>

class VelImage;

// A new image of the rectangle read with glReadPixels; null when the size
// is out of range or memory runs out. The caller releases it.
VelImage* grabFramebuffer(int32_t x, int32_t y, int32_t width, int32_t height);
// The whole display as the device record gives its size.
VelImage* grabScreen();

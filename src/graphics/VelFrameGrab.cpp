/*
 * Reads a rectangle of the GL framebuffer into a new three-byte image, or the whole display using
 * the device's size.
 */
#include "graphics/VelFrameGrab.h"

#include <GL/gl.h>

#include <new>

#include "app/VelDevice.h"
#include "graphics/VelImage.h"

VelImage* grabFramebuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto* image = new (std::nothrow) VelImage(width, height, 3);
    if (!image)
        return nullptr;
    // The constructor leaves no pixels for a bad size or failed allocation; such an image is
    // released, not returned empty.
    if (!image->pixels()) {
        velRelease(image);
        return nullptr;
    }
    // glReadPixels fills bottom row first in BGR, so the image records that order.
    image->setPixelOrder(VelImage::OrderBGR, false);
    // Alignment 1 keeps rows unpadded; with 4, a 5-pixel row of 15 bytes would be padded to 16 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE, image->pixels());
    return image;
}

VelImage* grabScreen()
{
    const VelDevice* device = VelDevice::instance();
    return grabFramebuffer(0, 0, int32_t(device->displayWidth()), int32_t(device->displayHeight()));
}

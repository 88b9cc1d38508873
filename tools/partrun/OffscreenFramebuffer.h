// A framebuffer object of colour and depth renderbuffers, bound while it
// lives, so a program can draw frames larger than its window (the offscreen
// driver keeps a window's surface at its creation size) and read them back.
// A GL context must be current.
#pragma once

#include <GL/gl.h>

#include <cstdint>

class OffscreenFramebuffer {
public:
    OffscreenFramebuffer(int32_t width, int32_t height);
    ~OffscreenFramebuffer();
    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    // False when the driver could not complete the framebuffer.
    bool complete() const { return complete_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    int32_t width_, height_;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
    bool complete_ = false;
};

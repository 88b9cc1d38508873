// Gives GL a framebuffer for drawing without a window. It holds an RGBA8 colour renderbuffer and a
// 24-bit depth renderbuffer, and the constructor leaves it bound with the viewport set to its
// size. complete_ records whether GL accepted it. The define must come before glext.h for that
// header to declare the function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include "OffscreenFramebuffer.h"

#include <GL/glext.h>

OffscreenFramebuffer::OffscreenFramebuffer(int32_t width, int32_t height) : width_(width), height_(height)
{
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
}

OffscreenFramebuffer::~OffscreenFramebuffer()
{
    // The default framebuffer is bound again first, so deleting this one leaves nothing bound to
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers_);
    glDeleteFramebuffers(1, &fbo_);
}

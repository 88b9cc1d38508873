/*
 * Finishes drawing, turns any pending GL error into a failure with its hex code, then grabs the
 * bottom-left width x height and writes it as TGA.
 */
#include "PictureFile.h"

#include <GL/gl.h>

#include <cstdio>

#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"

int savePicture(const std::string& file, int width, int height, std::string* error)
{
    glFinish();
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", glError);
        *error = file + ": GL error " + code + " while drawing";
        return -1;
    }
    VelImage* image = grabFramebuffer(0, 0, width, height);
    const bool saved = image && image->saveTGA(file.c_str()) == 0;
    velRelease(image);
    if (!saved) {
        *error = file + ": cannot write the picture";
        return -1;
    }
    return 0;
}

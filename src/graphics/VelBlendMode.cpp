/*
 * Maps blend-mode names from data files to codes, and codes to GL blend state.
 */
#include "graphics/VelBlendMode.h"

#include <GL/gl.h>

#include <cstring>

uint8_t parseBlendMode(const char* name)
{
    if (!name)
        return VelBlendNone;
    static constexpr struct {
        const char* name;
        uint8_t mode;
    } kNames[] = {
        {"alpha", VelBlendAlpha},
        {"additive", VelBlendAdditive},
        {"multiply", VelBlendMultiply},
        {"custom", VelBlendCustom},
    };
    for (const auto& entry : kNames) {
        if (std::strcmp(name, entry.name) == 0)
            return entry.mode;
    }
    // Unmatched names, such as "Alpha", give none.
    return VelBlendNone;
}

void applyBlendMode(uint8_t mode)
{
    switch (mode) {
    case VelBlendNone:
        glDisable(GL_BLEND);
        break;
    case VelBlendAlpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case VelBlendAdditive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case VelBlendMultiply:
        glEnable(GL_BLEND);
        // The result is dst·src + dst·(1 − srcA), so a black source of alpha a leaves the frame at
        // 1 − a of itself.
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        break;
    }
}

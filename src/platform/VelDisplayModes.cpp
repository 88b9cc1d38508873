/*
 * Reads the display modes of SDL's display 0 and turns them into VelScreenMode values whose id
 * packs the size. listScreenModes rebuilds the deduplicated list on each call and filters it;
 * readDisplayModeInfo searches the same list by id, and currentScreenMode reads the desktop mode
 * directly. Without SDL video initialised the mode list is empty.
 */
#include "platform/VelDisplayModes.h"

#include <SDL2/SDL.h>

namespace {

VelScreenMode modeFromSDL(const SDL_DisplayMode& mode)
{
    const uint16_t width = static_cast<uint16_t>(mode.w);
    const uint16_t height = static_cast<uint16_t>(mode.h);
    return VelScreenMode(width, height, static_cast<uint8_t>(SDL_BITSPERPIXEL(mode.format)),
                         screenModeIdForSize(width, height));
}

// Every mode of the first display once, in SDL's order (largest first).
std::vector<VelScreenMode> displayModes()
{
    std::vector<VelScreenMode> modes;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Unreadable entries and entries without a size are skipped.
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            continue;
        const VelScreenMode entry = modeFromSDL(mode);
        bool seen = false;
        // The same id and depth means the same size and depth at another refresh rate; only the
        // first one seen is kept.
        for (const VelScreenMode& m : modes)
            seen = seen || (m.modeId() == entry.modeId() && m.depth() == entry.depth());
        if (!seen)
            modes.push_back(entry);
    }
    return modes;
}

}  // namespace

uint32_t screenModeIdForSize(uint16_t width, uint16_t height)
{
    // Width in the high 16 bits, height in the low 16: 1920 x 1080 gives 0x07800438.
    return (static_cast<uint32_t>(width) << 16) | height;
}

int32_t readDisplayModeInfo(uint32_t displayId, VelScreenMode* out)
{
    // The no-mode id never names a mode, so it is refused before the search.
    if (displayId == VelScreenMode::NoModeId || !out)
        return -1;
    for (const VelScreenMode& mode : displayModes()) {
        if (mode.modeId() == displayId) {
            *out = mode;
            return 0;
        }
    }
    // The id is kept even without a match, so the caller still sees what was asked for.
    out->set(0, 0, 0, displayId);
    return -2;
}

int32_t currentScreenMode(VelScreenMode* out)
{
    if (!out || !SDL_WasInit(SDL_INIT_VIDEO))
        return -1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return -2;
    *out = modeFromSDL(mode);
    return 0;
}

int32_t listScreenModes(int32_t minDepth, std::vector<VelScreenMode>* out, float minAspect, float maxAspect)
{
    return filterScreenModes(displayModes(), minDepth, out, minAspect, maxAspect);
}

int32_t filterScreenModes(const std::vector<VelScreenMode>& all, int32_t minDepth, std::vector<VelScreenMode>* out,
                          float minAspect, float maxAspect)
{
    if (!out)
        return -1;
    out->clear();
    for (const VelScreenMode& mode : all) {
        const float aspect = mode.aspectRatio();
        // Both aspect bounds are inclusive, as is the depth minimum.
        if (minAspect <= aspect && aspect <= maxAspect && mode.depth() >= static_cast<uint32_t>(minDepth))
            out->push_back(mode);
    }
    // The size of the list afterwards, 0 when nothing matched.
    return static_cast<int32_t>(out->size());
}

/*
 * Stores a display mode's size, depth and id, formats it as text, and picks entries from lists of
 * modes or sizes. The lookups share one search: it takes the first exact size match when asked,
 * and otherwise the entry whose area differs least from the wanted one. Mode lookups try the id
 * before any size. makeWindowSizes derives a descending series of window sizes that keep the
 * start's proportions.
 */
#include "app/VelScreenMode.h"

#include <cstdio>
#include <cstdlib>

VelScreenMode::VelScreenMode(uint16_t width, uint16_t height, uint8_t depth, uint32_t modeId)
    : size_(width, height), depth_(depth), modeId_(modeId)
{
}

void VelScreenMode::clear()
{
    set(0, 0, 0, NoModeId);
}

void VelScreenMode::set(uint16_t width, uint16_t height, uint8_t depth, uint32_t modeId)
{
    size_.set(width, height);
    depth_ = depth;
    modeId_ = modeId;
}

// Copies size, depth and id together.
void VelScreenMode::copyFrom(const VelScreenMode* other)
{
    if (other)
        *this = *other;
}

void VelScreenMode::setSize(uint16_t width, uint16_t height)
{
    size_.set(width, height);
}

void VelScreenMode::setWidth(uint16_t width)
{
    size_.setWidth(width);
}

void VelScreenMode::setHeight(uint16_t height)
{
    size_.setHeight(height);
}

float VelScreenMode::aspectRatio() const
{
    return static_cast<float>(width()) / static_cast<float>(height());
}

std::string VelScreenMode::toString(const char* separator) const
{
    char text[64];
    // Depth 0 drops the third field: 640, 480, depth 0 and "x" give "640x480", and depth 32 gives
    // "640x480x32". Output longer than the buffer is cut short by snprintf.
    if (depth_ == 0)
        std::snprintf(text, sizeof text, "%d%s%d", width(), separator, height());
    else
        std::snprintf(text, sizeof text, "%d%s%d%s%d", width(), separator, height(), separator, depth_);
    return text;
}

namespace {

int64_t area(const VelSize2US& size)
{
    // Computed in 64 bits because 65535 squared does not fit in a 32-bit int.
    return static_cast<int64_t>(size.width()) * size.height();
}

// First entry of equal size, else the one nearest in area (first wins).
template <typename T, typename SizeOf>
int32_t nearestBySize(const std::vector<T>& list, const VelSize2US& size, bool exactFirst, SizeOf sizeOf)
{
    if (exactFirst) {
        for (size_t i = 0; i < list.size(); ++i) {
            const VelSize2US& s = sizeOf(list[i]);
            if (s.width() == size.width() && s.height() == size.height())
                return static_cast<int32_t>(i);
        }
    }
    // Ties keep the earlier entry because only a strictly smaller difference replaces best.
    // Example: wanting 700x500 (350000) among 640x480 (307200) and 800x600 (480000) gives
    // differences 42800 and 130000, so the result is index 0.
    int32_t best = -1;
    int64_t bestDiff = 0;
    const int64_t wanted = area(size);
    for (size_t i = 0; i < list.size(); ++i) {
        const int64_t diff = std::llabs(area(sizeOf(list[i])) - wanted);
        if (best < 0 || diff < bestDiff) {
            best = static_cast<int32_t>(i);
            bestDiff = diff;
        }
    }
    return best;
}

}  // namespace

int32_t findScreenModeIndex(const std::vector<VelScreenMode>* modes, const VelSize2US* size, uint32_t modeId)
{
    if (!modes)
        return -1;
    if (modeId != 0) {
        for (size_t i = 0; i < modes->size(); ++i)
            if ((*modes)[i].modeId() == modeId)
                return static_cast<int32_t>(i);
    }
    if (!size)
        return -1;
    // A size with a zero side skips the exact pass and goes straight to the nearest area, so 0x0
    // picks the first mode of smallest area.
    const bool exactFirst = size->width() > 0 && size->height() > 0;
    return nearestBySize(*modes, *size, exactFirst, [](const VelScreenMode& m) -> const VelSize2US& { return m.size(); });
}

int32_t findScreenSizeIndex(const std::vector<VelSize2US>* sizes, const VelSize2US* size)
{
    if (!sizes || !size)
        return -1;
    return nearestBySize(*sizes, *size, true, [](const VelSize2US& s) -> const VelSize2US& { return s; });
}

int32_t largestScreenModeIndex(const std::vector<VelScreenMode>* modes)
{
    if (!modes || modes->empty())
        return -1;
    int32_t best = 0;
    for (size_t i = 1; i < modes->size(); ++i) {
        const VelScreenMode& m = (*modes)[i];
        const VelScreenMode& b = (*modes)[best];
        // 1024x768 beats 1024x600, and 800x1200 loses to 1024x600, since width is compared first.
        if (m.width() > b.width() || (m.width() == b.width() && m.height() > b.height()))
            best = static_cast<int32_t>(i);
    }
    return best;
}

int32_t makeWindowSizes(const VelSize2US* start, int32_t step, std::vector<VelSize2US>* out, float minWidth)
{
    // A zero start width has no aspect ratio, and without a positive
    // minimum the widths would run below zero.
    if (!out || !start || step < 1 || start->width() == 0 || minWidth <= 0.0f ||
        static_cast<float>(start->width()) < minWidth)
        return 0;
    const int32_t startWidth = start->width();
    // Example: start 800x600, step 100, minWidth 500 appends 800x600, 700x525, 600x450 and
    // 500x375. Heights are truncated by the integer division, and the returned count includes
    // entries already in out.
    for (int32_t w = startWidth; static_cast<float>(w) >= minWidth; w -= step) {
        const int64_t h = static_cast<int64_t>(w) * start->height() / startWidth;
        out->emplace_back(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    }
    return static_cast<int32_t>(out->size());
}

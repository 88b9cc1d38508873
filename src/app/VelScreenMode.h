// A display mode (size, depth, mode id) and the pure helpers that pick a
// mode or a window size from a list. Reading modes from the display lives
// in the platform layer (platform/VelDisplayModes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/VelSize.h"

class VelScreenMode {
public:
    static constexpr uint32_t NoModeId = 0xFFFFFFFFu;

    VelScreenMode() = default;
    VelScreenMode(uint16_t width, uint16_t height, uint8_t depth, uint32_t modeId);

    void clear();
    void set(uint16_t width, uint16_t height, uint8_t depth, uint32_t modeId);
    // Null is ignored.
    void copyFrom(const VelScreenMode* other);

    void setSize(uint16_t width, uint16_t height);
    const VelSize2US& size() const { return size_; }
    void setWidth(uint16_t width);
    uint16_t width() const { return size_.width(); }
    void setHeight(uint16_t height);
    uint16_t height() const { return size_.height(); }
    void setDepth(uint8_t depth) { depth_ = depth; }
    uint8_t depth() const { return depth_; }
    void setModeId(uint32_t modeId) { modeId_ = modeId; }
    uint32_t modeId() const { return modeId_; }

    float aspectRatio() const;
    // "640x480x32" with separator "x"; the depth is left out when 0.
    std::string toString(const char* separator) const;

private:
    VelSize2US size_;
    uint8_t depth_ = 0;
    uint32_t modeId_ = NoModeId;
};

// Index of the mode with modeId (when not 0), else of the mode of exactly
// that size, else of the mode nearest in area; -1 without a list, an empty
// list, or (when no id matched) without a size.
int32_t findScreenModeIndex(const std::vector<VelScreenMode>* modes, const VelSize2US* size, uint32_t modeId);
// Index of the first equal size, else of the nearest in area; -1 for a
// missing argument or an empty list.
int32_t findScreenSizeIndex(const std::vector<VelSize2US>* sizes, const VelSize2US* size);
// Index of the widest mode (the taller wins at equal width); -1 without a
// list or for an empty one.
int32_t largestScreenModeIndex(const std::vector<VelScreenMode>* modes);
// Appends sizes of the start's aspect ratio from the start width down in
// steps while the width stays at least minWidth; returns the list's size,
// or 0 when nothing sensible can be made.
int32_t makeWindowSizes(const VelSize2US* start, int32_t step, std::vector<VelSize2US>* out, float minWidth);

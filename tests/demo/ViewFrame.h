// Frames of a part drawn at 1280 x 720 as the view checks measure them:
// the screen's luminance, boxes round pixels, and the pixels that change
// between two drawings of one moment.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"

namespace viewframe {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Pixels on screen, top row first, as luminance 0..1, and which are black:
// every channel below 4, as the clear colour or nothing drawn shows.
struct Frame {
    std::vector<float> luma;
    std::vector<uint8_t> black;

    static Frame grab()
    {
        Frame f;
        f.luma.assign(size_t(kWidth) * kHeight, 0.0f);
        f.black.assign(size_t(kWidth) * kHeight, 0);
        VelImage* image = grabFramebuffer(0, 0, kWidth, kHeight);
        if (!image)
            return f;
        const uint8_t* bgr = image->pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = bgr + (size_t(kHeight - 1 - y) * kWidth + x) * 3;
                f.luma[size_t(y) * kWidth + x] = (0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2]) / 255.0f;
                f.black[size_t(y) * kWidth + x] = p[0] < 4 && p[1] < 4 && p[2] < 4;
            }
        velRelease(image);
        return f;
    }
};

struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const Box& b)
    {
        if (!b.empty()) {
            add(b.left, b.top);
            add(b.right, b.bottom);
        }
    }
    bool overlaps(const Box& b) const
    {
        return !empty() && !b.empty() && left <= b.right && b.left <= right && top <= b.bottom && b.top <= bottom;
    }
    std::string text() const
    {
        return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " + std::to_string(top) + ".." +
               std::to_string(bottom);
    }
};

// Pixels whose luminance differs by at least the share of the largest
// difference between the frames.
inline std::vector<int> changed(const Frame& a, const Frame& b, float share, float floor)
{
    float most = 0.0f;
    for (size_t i = 0; i < a.luma.size(); ++i)
        most = std::max(most, std::fabs(a.luma[i] - b.luma[i]));
    std::vector<int> at;
    const float limit = std::max(floor, most * share);
    for (size_t i = 0; i < a.luma.size(); ++i)
        if (most > 0.0f && std::fabs(a.luma[i] - b.luma[i]) >= limit)
            at.push_back(int(i));
    return at;
}

inline Box boxOf(const std::vector<int>& pixels)
{
    Box box;
    for (int i : pixels)
        box.add(i % kWidth, i / kWidth);
    return box;
}

}  // namespace viewframe

// What a viewer sees of the highways, the tunnel and the end scroller on
// the generated data at 1280 x 720: the roadside lights read as separate
// lamps, the tunnel's flying object is large and its wall has no dark line
// along it, and the processor behind the end text is large enough to see
// while the text stays readable. Where an element is measured, the same
// moment is drawn a second time with it hidden (a step of 0 s) and the
// pixels that change are the element's; butterflies, whose flight moves
// even in a step of 0 s, are hidden in both. Frames go to
// /tmp/wingdrift-views.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/EndPart.h"
#include "demo/Highways.h"
#include "demo/HighwaysSetup.h"
#include "graphics/VelImage.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"
#include "ui/VelUIScrollView.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const char* const kShots = "/tmp/wingdrift-views/";

// Luminance 0..1 of every pixel of a frame; rows as the grab gives them.
struct Luma {
    int width = 0, height = 0;
    std::vector<float> v;
    float at(int x, int y) const { return v[size_t(y) * width + x]; }
};

Luma grabLuma(const PartRun& runner, const std::string& saveAs = std::string())
{
    Luma out;
    VelImage* image = runner.grab();
    if (!image)
        return out;
    out.width = int(image->width());
    out.height = int(image->height());
    out.v.resize(size_t(out.width) * out.height);
    const uint8_t* bgr = image->pixels();
    for (size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = float((0.299 * bgr[3 * i + 2] + 0.587 * bgr[3 * i + 1] + 0.114 * bgr[3 * i]) / 255.0);
    velRelease(image);
    if (!saveAs.empty())
        runner.save(kShots + saveAs);
    return out;
}

// Mean of a box of (2r+1)^2 pixels round every pixel, clipped at the edges.
std::vector<float> boxMean(const Luma& f, int r)
{
    const int w = f.width, h = f.height;
    std::vector<double> sum(size_t(w + 1) * (h + 1), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[size_t(y + 1) * (w + 1) + x + 1] = f.at(x, y) + sum[size_t(y) * (w + 1) + x + 1] +
                                                   sum[size_t(y + 1) * (w + 1) + x] - sum[size_t(y) * (w + 1) + x];
    std::vector<float> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - r), x1 = std::min(w, x + r + 1);
            const int y0 = std::max(0, y - r), y1 = std::min(h, y + r + 1);
            const double s = sum[size_t(y1) * (w + 1) + x1] - sum[size_t(y0) * (w + 1) + x1] -
                             sum[size_t(y1) * (w + 1) + x0] + sum[size_t(y0) * (w + 1) + x0];
            out[size_t(y) * w + x] = float(s / double((x1 - x0) * (y1 - y0)));
        }
    return out;
}

// Separate bright spots (8-connected) of a mask of at least minPixels,
// counted by the half of the frame their centre lies in.
void countSpots(const std::vector<uint8_t>& mask, int w, int h, int minPixels, int* left, int* right)
{
    *left = *right = 0;
    std::vector<uint8_t> seen(mask.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || seen[start])
            continue;
        int pixels = 0;
        long sumX = 0;
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++pixels;
            sumX += p % w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = p % w + dx, y = p / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h)
                        continue;
                    const int q = y * w + x;
                    if (mask[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
        }
        if (pixels >= minPixels)
            ++(sumX / pixels < w / 2 ? *left : *right);
    }
}

class RoadsTunnelEndView : public demotest::GeneratedPartView {
protected:
    RoadsTunnelEndView() : GeneratedPartView(kShots, false) {}
};

void showTagged(VelScene3D* scene, std::initializer_list<int32_t> tags, bool shown)
{
    for (int32_t tag : tags)
        if (VelObject3D* o = scene->objectByTag(tag))
            o->setHidden(!shown);
}

// Hides or shows the roadside lights: the two flare rows and whatever the
// data gives them to stand on or shine with.
void showRoadsideLights(VelScene3D* scene, bool shown)
{
    for (uint32_t i = 0; i < scene->objectCount(); ++i) {
        VelObject3D* o = scene->objectAt(i);
        const std::string name = o && o->name() ? o->name() : "";
        if (name.rfind("background_flares_", 0) == 0 || name.rfind("roadside_lamp", 0) == 0)
            o->setHidden(!shown);
    }
}

// In mid-part frames each roadside row shows at least six separate lights,
// each with a core well above the road and sky round it: at least half
// white, twice the surroundings' mean and brighter by 0.3 than the same
// place without the lights.
TEST_F(RoadsTunnelEndView, HighwayLightsShowSeparateBrightCores)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    for (double t : {6.0, 9.5, 13.0}) {
        runner.runTo(t, 1.0 / 30);
        ASSERT_NE(part->scene(), nullptr);
        const std::string name = "highways_" + std::to_string(int(t * 10));
        runner.save(kShots + name + ".tga");
        const int32_t butterflies = HighwaysSetup::kButterflyTag;
        showTagged(part->scene(), {butterflies + 1, butterflies + 2}, false);
        runner.step(0.0, true);
        const Luma lit = grabLuma(runner);
        showRoadsideLights(part->scene(), false);
        runner.step(0.0, true);
        const Luma dark = grabLuma(runner, name + "_unlit.tga");
        showRoadsideLights(part->scene(), true);
        showTagged(part->scene(), {butterflies + 1, butterflies + 2}, true);
        ASSERT_EQ(lit.v.size(), dark.v.size());
        ASSERT_FALSE(lit.v.empty());
        const std::vector<float> around = boxMean(dark, 12);
        std::vector<uint8_t> core(lit.v.size(), 0);
        for (size_t i = 0; i < core.size(); ++i)
            core[i] = lit.v[i] >= 0.5f && lit.v[i] >= 2.0f * around[i] && lit.v[i] - dark.v[i] >= 0.3f;
        int left = 0, right = 0;
        countSpots(core, lit.width, lit.height, 3, &left, &right);
        RecordProperty("glows_at_" + std::to_string(int(t * 10)), std::to_string(left) + " " + std::to_string(right));
        EXPECT_GE(left, 6) << "left row at " << t << " s";
        EXPECT_GE(right, 6) << "right row at " << t << " s";
    }
}

// The flying object with its ball spans at least 15 % of the width in most
// of the part (balls that crashed into the wall no longer count).
TEST_F(RoadsTunnelEndView, TunnelFlyingObjectIsTheCentreOfThePart)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<CrashTunnel*>(runner.start(Application::ActivityCrashTunnel));
    ASSERT_NE(part, nullptr);
    int samples = 0, wide = 0;
    std::string widths;
    for (double t = 1.0; t < 28.5; t += 1.5) {
        runner.runTo(t, 1.0 / 30);
        ASSERT_NE(part->scene(), nullptr);
        VelObject3D* flying = part->scene()->objectByName("flying_object_1");
        ASSERT_NE(flying, nullptr);
        const std::string name = "tunnel_" + std::to_string(int(t * 10));
        runner.save(kShots + name + ".tga");
        const int32_t butterflies = CrashTunnel::TagFirstButterfly;
        showTagged(part->scene(), {butterflies, butterflies + 1}, false);
        runner.step(0.0, true);
        const Luma with = grabLuma(runner);
        flying->setHidden(true);
        runner.step(0.0, true);
        const Luma without = grabLuma(runner);
        flying->setHidden(false);
        showTagged(part->scene(), {butterflies, butterflies + 1}, true);
        ASSERT_FALSE(with.v.empty());
        int left = kWidth, right = -1;
        for (int x = 0; x < with.width; ++x) {
            int changed = 0;
            for (int y = 0; y < with.height; ++y)
                changed += std::abs(with.at(x, y) - without.at(x, y)) > 0.06f;
            if (changed >= 2) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const int width = right >= left ? right - left + 1 : 0;
        widths += " " + std::to_string(width);
        ++samples;
        wide += width >= kWidth * 15 / 100;
    }
    RecordProperty("widths", widths);
    EXPECT_GE(wide * 5, samples * 4) << "widths in px:" << widths;
}

// The wall along the top and the bottom of the view (the tunnel's 12 and 6
// o'clock) has no dark line running along the tunnel: averaged over a band
// of rows, no column of the middle third falls below 80 % of the median of
// the columns round it. (Further out the rings' joints cross the bands
// steeply and would read as dips.)
TEST_F(RoadsTunnelEndView, TunnelWallHasNoDarkSeam)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<CrashTunnel*>(runner.start(Application::ActivityCrashTunnel));
    ASSERT_NE(part, nullptr);
    for (double t : {4.0, 11.0, 18.0, 25.0}) {
        runner.runTo(t, 1.0 / 30);
        const Luma f = grabLuma(runner, "tunnel_wall_" + std::to_string(int(t * 10)) + ".tga");
        ASSERT_FALSE(f.v.empty());
        const struct {
            const char* band;
            int y0, y1;
        } bands[] = {{"one edge", f.height * 2 / 100, f.height * 16 / 100},
                     {"the other edge", f.height * 84 / 100, f.height * 98 / 100}};
        for (const auto& b : bands) {
            std::vector<float> profile(size_t(f.width), 0.0f);
            for (int x = 0; x < f.width; ++x) {
                for (int y = b.y0; y < b.y1; ++y)
                    profile[size_t(x)] += f.at(x, y);
                profile[size_t(x)] /= float(b.y1 - b.y0);
            }
            float worst = 1.0f;
            int worstX = -1;
            for (int x = f.width / 3; x < f.width * 2 / 3; ++x) {
                std::vector<float> round(profile.begin() + (x - 120), profile.begin() + (x + 121));
                std::nth_element(round.begin(), round.begin() + 120, round.end());
                const float ratio = round[120] > 0.0f ? profile[size_t(x)] / round[120] : 1.0f;
                if (ratio < worst) {
                    worst = ratio;
                    worstX = x;
                }
            }
            RecordProperty(std::string(b.band) + " at " + std::to_string(int(t)), std::to_string(worst));
            EXPECT_GE(worst, 0.8f) << b.band << " at " << t << " s, column " << worstX;
        }
    }
}

// After the backdrop has thinned, the processor behind the scrolling text
// spans at least a quarter of the width at every angle of its turn, and the
// scene under the text stays below half of the white text's brightness.
TEST_F(RoadsTunnelEndView, EndScrollerProcessorIsSeenBehindReadableText)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<EndPart*>(runner.start(Application::ActivityEndPart));
    ASSERT_NE(part, nullptr);
    // An eighth of its turn apart: square on and corner on.
    for (double t : {21.0, 22.5, 24.0, 25.5}) {
        runner.runTo(t, 1.0 / 15);
        ASSERT_NE(part->scrollView(), nullptr);
        const std::string name = "end_" + std::to_string(int(t * 10));
        const Luma withText = grabLuma(runner, name + ".tga");
        part->scrollView()->setHidden(1);
        runner.step(0.0, true);
        const Luma scene = grabLuma(runner, name + "_scene.tga");
        part->scrollView()->setHidden(0);
        ASSERT_FALSE(scene.v.empty());
        int left = kWidth, right = -1;
        float brightest = 0.0f;
        for (int y = 0; y < scene.height; ++y)
            for (int x = 0; x < scene.width; ++x) {
                const float l = scene.at(x, y);
                brightest = std::max(brightest, l);
                if (l > 0.04f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        const int width = right >= left ? right - left + 1 : 0;
        RecordProperty("processor_at_" + std::to_string(int(t)), std::to_string(width) + " " + std::to_string(brightest));
        EXPECT_GE(width, kWidth / 4) << "processor width at " << t << " s";
        EXPECT_LE(brightest, 0.5f) << "scene under the text at " << t << " s";
        int textPixels = 0;
        for (size_t i = 0; i < withText.v.size(); ++i)
            textPixels += withText.v[i] >= 0.85f;
        EXPECT_GT(textPixels, 500) << "no white text at " << t << " s";
    }
}

}  // namespace

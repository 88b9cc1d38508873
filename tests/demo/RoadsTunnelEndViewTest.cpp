// What a viewer sees of the highways, the tunnel and the end scroller on
// the generated data at 1280 x 720: the highways open on a black backdrop
// without a flash, their sky has no line across it and the overlay sign
// reads whole; the roadside lights read as separate lamps, the tunnel's
// flying object is large, stays whole inside the frame and its wall has no
// dark line along it; the processor behind the end text is large enough to
// see while the text stays readable, and the event badge is round, with
// the backdrop showing round it and lettering that stands off its ground.
// Where an element is measured, the same moment is drawn a second time with
// it hidden (a step of 0 s) and the pixels that change are the element's;
// butterflies, whose flight moves even in a step of 0 s, are hidden in
// both. Frames go to /tmp/wingdrift-views.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DisplayRates.h"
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
#include "graphics/VelDrawStyle.h"
#include "scene/VelSprite2D.h"
#include "ui/VelUIBitmapImage.h"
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

float meanOf(const Luma& f)
{
    double sum = 0.0;
    for (float l : f.v)
        sum += l;
    return f.v.empty() ? 0.0f : float(sum / double(f.v.size()));
}

// Pixels that differ by more than a threshold between two frames.
std::vector<uint8_t> changedPixels(const Luma& a, const Luma& b, float threshold)
{
    std::vector<uint8_t> out(a.v.size(), 0);
    for (size_t i = 0; i < out.size() && i < b.v.size(); ++i)
        out[i] = std::abs(a.v[i] - b.v[i]) > threshold;
    return out;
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

// The pixels the tunnel's flying object changes at this moment: drawn with
// and without it. Empty when it is missing.
std::vector<uint8_t> flyingObjectPixels(PartRun& runner, CrashTunnel* part)
{
    VelObject3D* flying = part->scene() ? part->scene()->objectByName("flying_object_1") : nullptr;
    if (!flying)
        return {};
    const int32_t butterflies = CrashTunnel::TagFirstButterfly;
    showTagged(part->scene(), {butterflies, butterflies + 1}, false);
    runner.step(0.0, true);
    const Luma with = grabLuma(runner);
    flying->setHidden(true);
    runner.step(0.0, true);
    const Luma without = grabLuma(runner);
    flying->setHidden(false);
    showTagged(part->scene(), {butterflies, butterflies + 1}, true);
    return changedPixels(with, without, 0.06f);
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
        const std::string name = "tunnel_" + std::to_string(int(t * 10));
        runner.save(kShots + name + ".tga");
        const std::vector<uint8_t> object = flyingObjectPixels(runner, part);
        ASSERT_FALSE(object.empty());
        int left = kWidth, right = -1;
        for (int x = 0; x < kWidth; ++x) {
            int changed = 0;
            for (int y = 0; y < kHeight; ++y)
                changed += object[size_t(y) * kWidth + x];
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

// The highways open on the backdrop flying away: the pixels it covers are
// black, and no frame of the intro is brighter than the frames round the
// cut (the title's last and the highways' after the intro), so the cut from
// the title's paper does not flash.
TEST_F(RoadsTunnelEndView, HighwaysIntroBackdropIsBlackWithoutAFlash)
{
    float titleLast = 0.0f;
    {
        PartRun runner(kWidth, kHeight);
        ASSERT_TRUE(runner.ok());
        ASSERT_NE(runner.start(Application::ActivityTitle), nullptr);
        // Coarse steps up to the last second: only the last frame counts.
        while (runner.time() < 37.4)
            runner.step(0.1, false);
        runner.runTo(38.45, 1.0 / 30);
        titleLast = meanOf(grabLuma(runner, "title_last.tga"));
    }
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    runner.runTo(0.1, 1.0 / 30);
    VelObject3D* backdrop = part->introObject();
    ASSERT_NE(backdrop, nullptr);
    const Luma with = grabLuma(runner, "highways_intro_1.tga");
    backdrop->setHidden(true);
    runner.step(0.0, true);
    const Luma without = grabLuma(runner);
    backdrop->setHidden(false);
    ASSERT_FALSE(with.v.empty());
    const std::vector<uint8_t> covered = changedPixels(with, without, 0.02f);
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < covered.size(); ++i)
        if (covered[i]) {
            sum += with.v[i];
            ++count;
        }
    // Over a dark scene a black backdrop changes few pixels; those it does
    // change must be dark.
    const float backdropMean = count ? float(sum / double(count)) : 0.0f;
    RecordProperty("backdrop_mean", std::to_string(backdropMean) + " over " + std::to_string(count));
    EXPECT_LE(backdropMean, 0.06f) << "mean brightness of the backdrop's " << count << " pixels";

    float brightestIntro = 0.0f, brightestIntroAt = 0.0f;
    while (runner.time() < 1.6) {
        runner.step(1.0 / 30, true);
        const float mean = meanOf(grabLuma(runner));
        if (mean > brightestIntro) {
            brightestIntro = mean;
            brightestIntroAt = float(runner.time());
        }
    }
    float after = 0.0f;
    for (double t : {2.0, 2.5, 3.0}) {
        runner.runTo(t, 1.0 / 30);
        after = std::max(after, meanOf(grabLuma(runner)));
    }
    RecordProperty("means", "title " + std::to_string(titleLast) + ", intro at most " +
                                std::to_string(brightestIntro) + " at " + std::to_string(brightestIntroAt) +
                                ", after " + std::to_string(after));
    EXPECT_LE(brightestIntro, std::max(titleLast, after) + 0.01f)
        << "intro frame at " << brightestIntroAt << " s; title " << titleLast << ", after " << after;
}

// The night sky above the skyline has no line across it: no row of the
// upper half is brighter, in most of its columns, than the rows two above
// and two below.
TEST_F(RoadsTunnelEndView, HighwaysSkyHasNoLineAcrossIt)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    for (double t : {4.0, 12.0}) {
        runner.runTo(t, 1.0 / 30);
        const Luma f = grabLuma(runner, "highways_sky_" + std::to_string(int(t)) + ".tga");
        ASSERT_FALSE(f.v.empty());
        float worst = 0.0f;
        int worstRow = -1;
        // Rows as the grab gives them: the top of the picture is the last.
        for (int y = f.height / 2; y < f.height - 2; ++y) {
            int lit = 0;
            for (int x = 0; x < f.width; ++x)
                lit += f.at(x, y) > f.at(x, y - 2) + 0.008f && f.at(x, y) > f.at(x, y + 2) + 0.008f;
            const float share = float(lit) / float(f.width);
            if (share > worst) {
                worst = share;
                worstRow = f.height - 1 - y;
            }
        }
        RecordProperty("sky_line_at_" + std::to_string(int(t)), std::to_string(worst) + " row " + std::to_string(worstRow));
        EXPECT_LE(worst, 0.2f) << "row " << worstRow << " from the top at " << t << " s";
    }
}

// Lit pixels of a frame: the sign alone, drawn over nothing.
int litPixels(const Luma& f)
{
    int n = 0;
    for (float l : f.v)
        n += l > 0.03f;
    return n;
}

// The overlay sign slides through the top right corner: at its most
// visible moment the whole sign is on the screen, as many lit pixels as
// the same sprite shows in the middle of the screen. The scene is hidden,
// so the sign is drawn over black.
TEST_F(RoadsTunnelEndView, HighwaysOverlaySignReadsWholeInTheCorner)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    runner.runTo(1.7, 1.0 / 30);
    VelSprite2D* sign = part->signSprite();
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(part->scene(), nullptr);
    for (uint32_t i = 0; i < part->scene()->objectCount(); ++i)
        if (VelObject3D* o = part->scene()->objectAt(i))
            o->setHidden(true);
    int most = 0;
    double mostAt = 0.0;
    while (runner.time() < 3.1) {
        runner.step(1.0 / 30, true);
        const int lit = litPixels(grabLuma(runner));
        if (lit > most) {
            most = lit;
            mostAt = runner.time();
            runner.save(kShots + std::string("highways_sign_most.tga"));
        }
    }
    ASSERT_TRUE(sign->isHidden()) << "the sign should have slid out";
    const float rotation = sign->rotation();
    sign->setPosition(0.5f, 0.5f * float(kHeight) / float(kWidth));
    sign->setHidden(0);
    runner.step(0.0, true);
    const int whole = litPixels(grabLuma(runner, "highways_sign_whole.tga"));
    sign->setHidden(1);
    ASSERT_GT(whole, 0);
    const float shown = float(most) / float(whole);
    RecordProperty("sign_shown", std::to_string(shown) + " at " + std::to_string(mostAt) + ", rotation " +
                                     std::to_string(rotation));
    EXPECT_GE(shown, 0.97f) << most << " of " << whole << " lit pixels at " << mostAt << " s";
}

// In every sampled frame (five a second) the flying object with its
// swarm lies inside the frame, whatever the display's rate: the pixels it
// changes keep at least 2 px from every edge.
class RoadsTunnelEndViewAtRate : public RoadsTunnelEndView,
                                 public ::testing::WithParamInterface<demotest::DisplayRate> {};

TEST_P(RoadsTunnelEndViewAtRate, TunnelFlyingObjectStaysWholeInsideTheFrame)
{
    FrameClock clock = GetParam().clock();
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<CrashTunnel*>(runner.start(Application::ActivityCrashTunnel));
    ASSERT_NE(part, nullptr);
    constexpr double kSampleEvery = 0.2;
    int samples = 0, cut = 0, nearest = kHeight;
    double nearestAt = 0.0;
    for (int k = 1; k * kSampleEvery < 28.5; ++k) {
        runner.runTo(k * kSampleEvery, clock);
        const std::vector<uint8_t> object = flyingObjectPixels(runner, part);
        ASSERT_FALSE(object.empty());
        int margin = kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (object[size_t(y) * kWidth + x])
                    margin = std::min({margin, x, y, kWidth - 1 - x, kHeight - 1 - y});
        ++samples;
        cut += margin < 2;
        if (margin < nearest) {
            nearest = margin;
            nearestAt = runner.time();
            // Drawn again, with the object, for a look.
            runner.step(0.0, true);
            runner.save(kShots + std::string("tunnel_nearest_edge_") + GetParam().label() + ".tga");
        }
    }
    std::printf("flying object at %s: %d of %d frames cut, nearest %d px from an edge at %.1f s\n",
                clock.name().c_str(), cut, samples, nearest, nearestAt);
    RecordProperty("cut_frames", std::to_string(cut) + " of " + std::to_string(samples) + ", nearest " +
                                     std::to_string(nearest) + " px from an edge at " + std::to_string(nearestAt));
    EXPECT_EQ(cut, 0) << "of " << samples << " frames at " << clock.name() << "; nearest " << nearest
                      << " px from an edge at " << nearestAt << " s";
}

INSTANTIATE_TEST_SUITE_P(Rates, RoadsTunnelEndViewAtRate, ::testing::ValuesIn(demotest::displayRates()),
                         demotest::displayRateName);

// The end part at 12.5 s, the event badge well in view, over a grey
// backdrop: the frame and the pixels the badge changes, with their box and
// count (area 0 when the part or its picture is missing).
struct BadgeShot {
    Luma with;
    std::vector<uint8_t> badge;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1, area = 0;

    explicit BadgeShot(PartRun& runner)
    {
        auto* part = runner.ok() ? static_cast<EndPart*>(runner.start(Application::ActivityEndPart)) : nullptr;
        if (!part)
            return;
        runner.runTo(12.5, 1.0 / 15);
        auto* root = dynamic_cast<VelUIView*>(part->rootView());
        if (!part->picture() || !root || !root->backgroundStyle())
            return;
        root->backgroundStyle()->setGreyAt(VelDrawStyle::ColorMain, 0.5f);
        runner.step(0.0, true);
        with = grabLuma(runner, "end_badge.tga");
        part->picture()->setHidden(1);
        runner.step(0.0, true);
        const Luma without = grabLuma(runner);
        part->picture()->setHidden(0);
        runner.step(0.0, true);
        badge = changedPixels(with, without, 0.03f);
        x0 = with.width, y0 = with.height;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                if (badge[size_t(y) * with.width + x]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    ++area;
                }
    }
};

// The event badge scrolls by as a round picture: over a grey backdrop, what
// it changes has a square box whose corners stay the backdrop's.
TEST_F(RoadsTunnelEndView, EndScrollerBadgeIsRoundWithClearCorners)
{
    PartRun runner(kWidth, kHeight);
    const BadgeShot shot(runner);
    const Luma& with = shot.with;
    const std::vector<uint8_t>& badge = shot.badge;
    const int x0 = shot.x0, x1 = shot.x1, y0 = shot.y0, y1 = shot.y1;
    ASSERT_GT(shot.area, 20000) << "the badge is not on the screen";
    EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < with.width - 1 && y1 < with.height - 1) << "the badge is cut";
    // Outside the ellipse inscribed in that box, with a margin for the
    // soft rim.
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, rx = (x1 - x0 + 1) / 2.0, ry = (y1 - y0 + 1) / 2.0;
    int corner = 0, covered = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy < 1.2)
                continue;
            ++corner;
            covered += badge[size_t(y) * with.width + x];
        }
    ASSERT_GT(corner, 0);
    EXPECT_NEAR(double(x1 - x0 + 1) / double(y1 - y0 + 1), 1.0, 0.03) << "a round badge has a square box";
    const float share = float(covered) / float(corner);
    RecordProperty("badge_corners_covered", std::to_string(share) + " of a box " + std::to_string(x1 - x0 + 1) +
                                                " x " + std::to_string(y1 - y0 + 1));
    EXPECT_LE(share, 0.02f) << "of the corners of a box " << x1 - x0 + 1 << " x " << y1 - y0 + 1;
}

// WCAG relative luminance of a pixel of a grab (BGR).
double relativeLuminance(const uint8_t* bgr)
{
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(bgr[2]) + 0.7152 * linear(bgr[1]) + 0.0722 * linear(bgr[0]);
}

// "DEMO DAYS", the cream lettering under the event's name on the badge,
// reads at a glance: a WCAG contrast of at least 4.5 between its letters
// and the ring 3 to 5 px round them on screen (nearer pixels mix letter and
// ground). The ring's brightest tenth is left out and the next brightest
// counts, so a bright patch right behind the letters fails.
TEST_F(RoadsTunnelEndView, EndScrollerBadgeLetteringStandsOffItsGround)
{
    PartRun runner(kWidth, kHeight);
    const BadgeShot shot(runner);
    ASSERT_GT(shot.area, 20000) << "the badge is not on the screen";
    VelImage* image = runner.grab();
    ASSERT_NE(image, nullptr);
    const std::vector<uint8_t> bgr(image->pixels(), image->pixels() + size_t(kWidth) * kHeight * 3);
    velRelease(image);
    // Rows bottom first: the lettering's line lies 30 to 50 % down the badge.
    const int h = shot.y1 - shot.y0 + 1, top = shot.y1 - h * 3 / 10, bottom = shot.y1 - h / 2;
    const uint8_t cream[3] = {153, 230, 255};
    std::vector<uint8_t> letters(size_t(kWidth) * kHeight, 0);
    size_t letterCount = 0;
    for (int y = bottom; y <= top; ++y)
        for (int x = shot.x0; x <= shot.x1; ++x) {
            const size_t p = size_t(y) * kWidth + x;
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(int(bgr[p * 3 + c]) - int(cream[c])) <= 20;
            letters[p] = near;
            letterCount += near;
        }
    ASSERT_GT(letterCount, 300u) << "no cream lettering on the badge";
    auto within = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight &&
                    letters[size_t(y + dy) * kWidth + x + dx])
                    return true;
        return false;
    };
    double letterSum = 0;
    std::vector<double> ring;
    for (int y = bottom - 5; y <= top + 5; ++y)
        for (int x = shot.x0; x <= shot.x1; ++x) {
            const size_t p = size_t(y) * kWidth + x;
            if (letters[p])
                letterSum += relativeLuminance(&bgr[p * 3]);
            else if (within(x, y, 5) && !within(x, y, 2))
                ring.push_back(relativeLuminance(&bgr[p * 3]));
        }
    ASSERT_FALSE(ring.empty());
    std::sort(ring.begin(), ring.end());
    const double letter = letterSum / double(letterCount), ground = ring[ring.size() * 9 / 10];
    const double contrast = (std::max(letter, ground) + 0.05) / (std::min(letter, ground) + 0.05);
    RecordProperty("badge_lettering_contrast", std::to_string(contrast));
    EXPECT_GE(contrast, 4.5) << "letters " << letter << ", ground " << ground << " (" << letterCount << " px)";
}

}  // namespace

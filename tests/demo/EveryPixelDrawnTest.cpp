// Every part that draws a scene, played through its whole length on the
// generated data: no pixel may show the clear colour, the viewer's black
// where nothing was drawn. Each sampled moment is drawn twice, with two
// clear colours that differ in every channel in opposite directions
// (muted magenta, then muted green); a pixel shows the clear colour by as
// much as it moves from one to the other, whatever was blended over it
// (glass, the end scroller's backdrop, additive light up to 0.3 a channel,
// which the markers leave room for), so a void behind something
// translucent counts too. The parts run without the application's fader,
// which only darkens, so a hole counts during a fade as well. Each part's
// worst frame goes to /tmp/wingdrift-guard.

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DisplayRates.h"
#include "GeneratedPartView.h"
#include "PartRun.h"
#include "ViewFrame.h"
#include "app/VelActivity.h"
#include "core/VelRef.h"
#include "demo/Application.h"
#include "graphics/VelImage.h"
#include "support/GLTestContext.h"

namespace {

const char* const kShots = "/tmp/wingdrift-guard";
// Small enough to stay cheap in the sanitizer build; the holes that matter
// are tens of pixels across at 1280 x 720. Figures are given at that size.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kScale = 1280 / kWidth;
constexpr double kSampleEvery = 0.25;
// Above 30 Hz every frame costs the same and there are more of them: fewer
// moments are measured.
constexpr double kSampleEveryFaster = 1.0;
// and only the first 40 s: all of every part but the end scroller, whose
// later minutes scroll on as its first do.
constexpr double kSpanFaster = 40.0;
// Short of full strength, so that light added over a hole is not cut off
// at white and still moves every channel alike.
constexpr float kMagenta[3] = {0.7f, 0.2f, 0.7f};
constexpr float kGreen[3] = {0.2f, 0.7f, 0.2f};
// What a bare hole moves each channel by, in levels.
constexpr float kMarkerSpan = (kMagenta[0] - kGreen[0]) * 255.0f;

using viewframe::Box;

// A box of the small frame as it stands at 1280 x 720.
std::string at720(const Box& box)
{
    char out[96];
    std::snprintf(out, sizeof out, "x %d..%d, y %d..%d", box.left * kScale, box.right * kScale + kScale - 1,
                  box.top * kScale, box.bottom * kScale + kScale - 1);
    return out;
}

// Where the clear colour may show, and how much of it: over a span of the
// part's time and a region of the frame (fractions of its size), up to a
// share of the pixel (1 bare).
struct AllowedClear {
    double from, to;
    float left, top, right, bottom;
    float strength;
};

struct PartCase {
    const char* name;
    int32_t activity;
    std::vector<AllowedClear> allowed;
};

void PrintTo(const PartCase& part, std::ostream* out) { *out << part.name; }

// How strongly a pixel shows the clear colour, 0 not at all to 1 bare, from
// its colour over magenta and over green: red and blue fall and green rises
// by the same amount, to a rounding step.
float clearShare(const uint8_t* overMagenta, const uint8_t* overGreen)
{
    const int db = overMagenta[0] - overGreen[0];
    const int dg = overGreen[1] - overMagenta[1];
    const int dr = overMagenta[2] - overGreen[2];
    const int low = std::min({dr, dg, db}), high = std::max({dr, dg, db});
    if (low < 8 || high - low > 3 + high / 32)
        return 0.0f;
    return std::min(1.0f, float(dr + dg + db) / (3.0f * kMarkerSpan));
}

// A lone pixel counts from this share up. The step of 0 s between the two
// drawings still moves a hovering butterfly (its flight offset is added on
// every update), and the edge of an orange wing crossing a wall pixel can
// change it a few levels (8 to 11, a share near 0.08) in the clear colour's
// pattern.
// Pixels with a neighbour that shows the clear colour, diagonals included,
// count at any share, so a crack or a void behind glass still does.
constexpr float kLonePixelShare = 0.15f;

struct Holes {
    int pixels = 0;
    Box box;
};

Holes holesIn(const VelImage& overMagenta, const VelImage& overGreen, double t,
              const std::vector<AllowedClear>& allowed)
{
    // Share of the clear colour at each pixel not excused, top row first.
    std::vector<float> share(size_t(kWidth) * kHeight, 0.0f);
    for (int row = 0; row < kHeight; ++row) {
        // The grab's first row is the bottom one.
        const int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = (size_t(row) * kWidth + x) * 3;
            const float strength = clearShare(overMagenta.pixels() + at, overGreen.pixels() + at);
            if (strength <= 0.0f)
                continue;
            const float fx = (x + 0.5f) / kWidth, fy = (y + 0.5f) / kHeight;
            const bool excused = std::any_of(allowed.begin(), allowed.end(), [&](const AllowedClear& a) {
                return t >= a.from && t <= a.to && fx >= a.left && fx <= a.right && fy >= a.top &&
                       fy <= a.bottom && strength <= a.strength;
            });
            if (!excused)
                share[size_t(y) * kWidth + x] = strength;
        }
    }
    auto at = [&](int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight ? share[size_t(y) * kWidth + x] : 0.0f;
    };
    Holes out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float s = at(x, y);
            if (s <= 0.0f)
                continue;
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbour = neighbour || ((dx || dy) && at(x + dx, y + dy) > 0.0f);
            if (s >= kLonePixelShare || neighbour) {
                ++out.pixels;
                out.box.add(x, y);
            }
        }
    return out;
}

class EveryPixelDrawn : public demotest::GeneratedPartView,
                        public ::testing::WithParamInterface<std::tuple<PartCase, demotest::DisplayRate>> {
protected:
    EveryPixelDrawn() : GeneratedPartView(kShots, false) {}
};

// The frame cleared to one colour, then a box of it (GL's corner, bottom
// left) to another, grabbed.
VelRef<VelImage> twoTone(PartRun& runner, const float* frame, int x, int y, int width, int height,
                         const float* box)
{
    glClearColor(frame[0], frame[1], frame[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(box[0], box[1], box[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return VelRef<VelImage>::adopt(runner.grab());
}

constexpr float kBlack[3] = {0.0f, 0.0f, 0.0f};

// The measure itself on a frame cleared to a colour, its left half then to
// black: black is drawn, the right half is the hole, top row first.
TEST(EveryPixelDrawnMeasure, BlackCountsAsDrawnAndTheHoleIsWhereItShows)
{
    ASSERT_TRUE(veltest::ensureGLContext());
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    const auto overMagenta = twoTone(runner, kMagenta, 0, 0, kWidth / 2, kHeight, kBlack);
    const auto overGreen = twoTone(runner, kGreen, 0, 0, kWidth / 2, kHeight, kBlack);
    ASSERT_TRUE(overMagenta && overGreen);
    const Holes holes = holesIn(*overMagenta, *overGreen, 0.0, {});
    EXPECT_EQ(holes.pixels, kWidth * kHeight / 2);
    EXPECT_EQ(at720(holes.box), "x 640..1279, y 0..719");
    const std::vector<AllowedClear> rightHalf = {{0.0, 1.0, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f}};
    EXPECT_EQ(holesIn(*overMagenta, *overGreen, 0.0, rightHalf).pixels, 0);
    EXPECT_EQ(holesIn(*overMagenta, *overGreen, 2.0, rightHalf).pixels, kWidth * kHeight / 2) << "out of its time";
}

// A faint trace of the clear colour counts where it spreads over
// neighbouring pixels, and on a lone pixel only when a viewer would see it.
TEST(EveryPixelDrawnMeasure, FaintLonePixelsAreNoHole)
{
    ASSERT_TRUE(veltest::ensureGLContext());
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    struct Case {
        const char* what;
        int width;
        float share;
        float light[3];  // added over the spot
        int holes;
    };
    const Case cases[] = {
        {"a lone pixel with a trace", 1, 0.1f, {0, 0, 0}, 0},
        {"a lone pixel a viewer sees", 1, 0.3f, {0, 0, 0}, 1},
        {"a lone bare pixel", 1, 1.0f, {0, 0, 0}, 1},
        {"two pixels with a trace", 2, 0.1f, {0, 0, 0}, 2},
        {"a hole under a warm glow", 2, 1.0f, {0.3f, 0.18f, 0.05f}, 2},
    };
    for (const Case& c : cases) {
        // Black, with a spot of the clear colour at the given share.
        auto drawnOver = [&](const float* clear) {
            const float spot[3] = {clear[0] * c.share + c.light[0], clear[1] * c.share + c.light[1],
                                   clear[2] * c.share + c.light[2]};
            return twoTone(runner, kBlack, 100, 100, c.width, 1, spot);
        };
        const auto overMagenta = drawnOver(kMagenta);
        const auto overGreen = drawnOver(kGreen);
        ASSERT_TRUE(overMagenta && overGreen);
        EXPECT_EQ(holesIn(*overMagenta, *overGreen, 0.0, {}).pixels, c.holes) << c.what;
    }
}

TEST_P(EveryPixelDrawn, NoFrameOfThePartShowsTheClearColour)
{
    const PartCase& part = std::get<0>(GetParam());
    const demotest::DisplayRate& rate = std::get<1>(GetParam());
    FrameClock clock = rate.clock();
    const bool faster = !(rate.hz == 30.0 && rate.spread == 0.0);
    const double every = faster ? kSampleEveryFaster : kSampleEvery;
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    VelActivity* activity = runner.start(part.activity);
    ASSERT_NE(activity, nullptr);
    const double whole = Application::partSeconds(part.activity);
    ASSERT_GT(whole, 0.0);
    const double length = faster ? std::min(whole, kSpanFaster) : whole;

    int frames = 0, holed = 0;
    Holes worst;
    Box everywhere;
    double worstAt = 0.0;
    std::string firsts;
    for (double t = every; t < length; t += every) {
        activity->setClearColor(kMagenta[0], kMagenta[1], kMagenta[2], 1.0f);
        runner.runTo(t, clock);
        const auto overMagenta = VelRef<VelImage>::adopt(runner.grab());
        activity->setClearColor(kGreen[0], kGreen[1], kGreen[2], 1.0f);
        runner.step(0.0, true);
        const auto overGreen = VelRef<VelImage>::adopt(runner.grab());
        ASSERT_TRUE(overMagenta && overGreen);
        const Holes holes = holesIn(*overMagenta, *overGreen, t, part.allowed);
        ++frames;
        if (holes.pixels == 0)
            continue;
        ++holed;
        everywhere.add(holes.box);
        if (holed <= 6) {
            char line[160];
            std::snprintf(line, sizeof line, "\n  %.2f s: %d px, %s", t, holes.pixels * kScale * kScale,
                          at720(holes.box).c_str());
            firsts += line;
        }
        if (holes.pixels > worst.pixels) {
            worst = holes;
            worstAt = t;
            overMagenta->saveTGA((std::string(kShots) + "/" + part.name + "_" + rate.label() + "_worst.tga").c_str());
        }
    }
    std::printf("%s at %s: %d frames, %d with nothing drawn somewhere\n", part.name, clock.name().c_str(), frames,
                holed);
    EXPECT_EQ(holed, 0) << part.name << " at " << clock.name() << ": nothing drawn in " << holed << " of " << frames
                        << " frames (at 1280 x 720); worst at " << worstAt
                        << " s into the part: " << worst.pixels * kScale * kScale << " px, " << at720(worst.box)
                        << "; all frames within " << at720(everywhere) << firsts;
}

// The end scroller's black backdrop thins to 60 % over its first 20 s
// (from fully opaque), so the clear colour shows through it, at up to 40 %,
// wherever the processor scene leaves the frame empty.
const std::vector<AllowedClear> kEndBackdrop = {{0.0, 1e9, 0.0f, 0.0f, 1.0f, 1.0f, 0.42f}};

INSTANTIATE_TEST_SUITE_P(
    Parts, EveryPixelDrawn,
    ::testing::Combine(::testing::Values(PartCase{"title", Application::ActivityTitle, {}},
                                         PartCase{"highways", Application::ActivityHighways, {}},
                                         PartCase{"tunnel", Application::ActivityCrashTunnel, {}},
                                         PartCase{"credits", Application::ActivityCredits, {}},
                                         PartCase{"scream", Application::ActivityScream, {}},
                                         PartCase{"greetings", Application::ActivityGreetings, {}},
                                         PartCase{"end", Application::ActivityEndPart, kEndBackdrop}),
                       ::testing::ValuesIn(demotest::displayRates())),
    [](const ::testing::TestParamInfo<std::tuple<PartCase, demotest::DisplayRate>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).label();
    });

}  // namespace

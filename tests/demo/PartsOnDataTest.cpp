// Each part on the generated data, through the resource manager as the
// demo loads it: nothing looked up is missing, frames leave no GL error
// and the promised state, and the pictures at chosen times are not black.
// The frames are saved under /tmp/wingdrift-parts for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "demo/Application.h"
#include "demo/ButterflyObject3D.h"
#include "demo/Highways.h"
#include "demo/HighwaysSetup.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "graphics/VelImage.h"
#include "math/VelColor4F.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"

namespace {

// The time in seconds to run the part to, and whether the frame there must pass the brightness and
// colour thresholds. A shot with false is still saved and state-checked.
struct Shot {
    double seconds;
    bool notBlack;
};

class PartsOnData : public demotest::GeneratedPartView {
protected:
    PartsOnData() : GeneratedPartView("/tmp/wingdrift-parts", true) {}

    // After a frame, GL must hold no error, and depth testing must be on with writes enabled and
    // GL_LESS. Shading must be smooth, the matrix mode modelview, and the matrix stack back at
    // depth 0. A part that leaves any of these changed would carry the change into the next frame.
    static void expectFrameState()
    {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_TRUE(writes);
        GLint func = 0, shade = 0, mode = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(func, GL_LESS);
        EXPECT_EQ(shade, GL_SMOOTH);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
    }

    // The report is cleared first so that misses and lines from an earlier run do not count. Each
    // shot then advances the part in 1/30 s steps to its time, checks state, reads the frame's
    // statistics and saves it.
    void run(int32_t part, SetupReport& report, const char* name,
             std::initializer_list<Shot> shots)
    {
        report.clear();
        PartRun runner(320, 180);
        ASSERT_TRUE(runner.ok());
        // A fatal assertion here returns from run only, and the test is still marked failed.
        ASSERT_NE(runner.start(part), nullptr);
        for (const Shot& shot : shots) {
            runner.runTo(shot.seconds, 1.0 / 30);
            expectFrameState();
            double luminance = 0;
            size_t colours = 0;
            runner.stats(&luminance, &colours);
            // The file name carries the time in hundredths of a second, truncated. For example,
            // the 2.25 s highways shot becomes highways_225.tga.
            const std::string path = "/tmp/wingdrift-parts/" + std::string(name) + "_" +
                                     std::to_string(int(shot.seconds * 100)) + ".tga";
            runner.save(path);
            // For a checked shot, the luminance from stats must be at least 0.08 and the colour
            // count at least 16.
            if (shot.notBlack) {
                EXPECT_GE(luminance, 0.08) << path;
                EXPECT_GE(colours, 16u) << path;
            }
        }
        // No lookup may have missed, and each reported line becomes a failure of its own, so the
        // log shows them all.
        EXPECT_EQ(report.misses(), 0u);
        for (const std::string& line : report.reported())
            ADD_FAILURE() << line;
    }
};

TEST_F(PartsOnData, Title)
{
    run(Application::ActivityTitle, Title::report(), "title",
        {{0.5, true}, {1.0, true}, {4.0, true}, {21.0, true}, {30.0, true}});
}

TEST_F(PartsOnData, Highways)
{
    // The three shots up to 2.25 s are saved and state-checked but not held to the brightness
    // thresholds.
    run(Application::ActivityHighways, Highways::report(), "highways",
        {{0.05, false}, {1.2, false}, {2.25, false}, {5.0, true}, {10.0, true}});
}

// The highway butterflies start hidden and begin to flap only when the
// scene's action shows them: they must do so early in the part.
TEST_F(PartsOnData, HighwayButterfliesShowAndFlapEarly)
{
    PartRun runner(160, 90);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    // A single 1/32 s step makes the scene exist. Both butterflies, tagged one and two above
    // kButterflyTag, must then be hidden.
    runner.runTo(1.0 / 32, 1.0 / 32);
    ASSERT_NE(part->scene(), nullptr);
    for (int32_t k = 1; k <= 2; ++k) {
        VelObject3D* b = part->scene()->objectByTag(HighwaysSetup::kButterflyTag + k);
        ASSERT_NE(b, nullptr) << k;
        EXPECT_TRUE(b->isHidden()) << k;
    }
    // For each butterfly: whether it has been seen shown, each wing's rotation on the first step
    // it was shown, and whether each wing has turned away from that rotation since.
    struct Seen {
        bool shown = false;
        float first[2][3] = {};
        bool moved[2] = {false, false};
    } seen[2];
    const int32_t wingTags[2] = {ButterflyObject3D::kLeftWingTag, ButterflyObject3D::kRightWingTag};
    // Steps of 1/32 s continue until 1.5 s. Both butterflies must be shown and flapping by then.
    while (runner.time() < 1.5) {
        runner.runTo(runner.time() + 1.0 / 32, 1.0 / 32);
        // Here k runs from 0, so the tag adds 1 + k and reaches the same two butterflies as the
        // earlier loop.
        for (int k = 0; k < 2; ++k) {
            VelObject3D* b = part->scene()->objectByTag(HighwaysSetup::kButterflyTag + 1 + k);
            ASSERT_NE(b, nullptr);
            if (b->isHidden())
                continue;
            for (int w = 0; w < 2; ++w) {
                VelObject3D* wing = b->childByTag(wingTags[w]);
                ASSERT_NE(wing, nullptr);
                const float r[3] = {wing->rotationX(), wing->rotationY(), wing->rotationZ()};
                // The first visible step stores the baseline. Any later change on any axis marks
                // that wing as moved.
                if (!seen[k].shown)
                    std::copy(r, r + 3, seen[k].first[w]);
                else
                    for (int c = 0; c < 3; ++c)
                        seen[k].moved[w] = seen[k].moved[w] || r[c] != seen[k].first[w][c];
            }
            // shown is set only after the wing loop, so the baseline step is never compared with
            // itself.
            seen[k].shown = true;
        }
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(seen[k].shown) << "butterfly " << k + 1;
        EXPECT_TRUE(seen[k].moved[0] && seen[k].moved[1]) << "butterfly " << k + 1 << " does not flap";
    }
}

TEST_F(PartsOnData, Scream)
{
    run(Application::ActivityScream, Scream::report(), "scream", {{0.5, true}, {2.0, true}, {6.0, true}});
}

// The part is one large butterfly: with its wings open early on, its
// orange spans a good part of the width and lies wholly inside the frame.
TEST_F(PartsOnData, ScreamButterflyFillsTheView)
{
    PartRun runner(320, 180);
    ASSERT_TRUE(runner.ok());
    ASSERT_NE(runner.start(Application::ActivityScream), nullptr);
    runner.runTo(0.5, 1.0 / 30);
    VelImage* frame = runner.grab();
    ASSERT_NE(frame, nullptr);
    // The box starts inverted, so when no pixel matches, right stays at -1.
    int left = runner.width(), right = -1, top = runner.height(), bottom = -1;
    for (int y = 0; y < runner.height(); ++y)
        for (int x = 0; x < runner.width(); ++x) {
            VelColor4F c;
            ASSERT_EQ(frame->colorAtPixel(uint32_t(x), uint32_t(y), &c), 0);
            // A pixel counts as orange when red is above 0.6, green is above 0.15 and under 80% of
            // red, and blue is under 40% of red. For example, (0.9, 0.5, 0.1) passes, since 0.5 <
            // 0.72 and 0.1 < 0.36.
            if (c.red() > 0.6f && c.green() > 0.15f && c.green() < 0.8f * c.red() && c.blue() < 0.4f * c.red()) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    velRelease(frame);
    ASSERT_GE(right, 0) << "no butterfly orange in the frame";
    // At 320 pixels wide, the orange must span at least 320 * 15 / 100 = 48 columns.
    EXPECT_GE(right - left + 1, runner.width() * 15 / 100);
    // No side of the box may touch the frame's edge, so the butterfly lies wholly inside the
    // frame.
    EXPECT_GT(left, 0);
    EXPECT_LT(right, runner.width() - 1);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, runner.height() - 1);
}

}  // namespace

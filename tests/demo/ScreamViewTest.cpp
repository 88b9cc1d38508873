// What a viewer sees of the scream at 1280 x 720 on the generated data: the
// butterfly large in the frame, and a sky sharp enough for the screen whose
// clouds never come round twice while it drifts. Frames go to
// /tmp/wingdrift-scream for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "ViewFrame.h"
#include "demo/Application.h"
#include "demo/Scream.h"
#include "graphics/VelImage.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

using namespace viewframe;

const char* const kShots = "/tmp/wingdrift-scream";
constexpr double kStep = 1.0 / 30;
// The part's length on the music.
constexpr double kScreamSeconds = 9.32;

class ScreamView : public demotest::GeneratedPartView {
protected:
    ScreamView() : GeneratedPartView(kShots, true) {}

    // The moment drawn again, no time passing.
    static Frame redraw(PartRun& runner)
    {
        runner.step(0.0, true);
        return Frame::grab();
    }
};

TEST_F(ScreamView, ButterflySpansMuchOfTheFrameAtItsClosest)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* scream = static_cast<Scream*>(runner.start(Application::ActivityScream));
    ASSERT_NE(scream, nullptr);
    VelObject3D* butterfly = scream->scene()->objectByTag(Scream::kButterflyTag);
    ASSERT_NE(butterfly, nullptr);
    // Every fourth frame: the samples go round the wings' beat.
    Box widest;
    double widestAt = 0.0;
    for (double t = 4 * kStep; t < kScreamSeconds; t += 4 * kStep) {
        runner.runTo(t, kStep);
        const Frame with = redraw(runner);
        butterfly->disable();
        const Frame without = redraw(runner);
        butterfly->enable();
        const Box box = boxOf(changed(with, without, 0.0f, 0.05f));
        if (!box.empty() && (widest.empty() || box.width() > widest.width())) {
            widest = box;
            widestAt = t;
            redraw(runner);
            runner.save(std::string(kShots) + "/scream_widest.tga");
        }
    }
    ASSERT_FALSE(widest.empty()) << "no butterfly on screen";
    std::printf("butterfly at its widest: %d px of %d (%.0f %%), %s, at %.2f s\n", widest.width(), kWidth,
                100.0 * widest.width() / kWidth, widest.text().c_str(), widestAt);
    EXPECT_GE(widest.width(), kWidth * 2 / 5);
}

// How far the sky's picture moves on screen, in pixels, when its texture
// moves by du: the shift that best lines the two frames up where the sky
// shows (the pixels that change without it) in the top rows.
int skyShift(PartRun& runner, VelObject3D* skyObject, VelMeshTextureLayer* sky, float du)
{
    const Frame before = Frame::grab();
    skyObject->disable();
    runner.step(0.0, true);
    const Frame bare = Frame::grab();
    skyObject->enable();
    sky->translateU(du);
    runner.step(0.0, true);
    const Frame after = Frame::grab();
    sky->translateU(-du);
    runner.step(0.0, true);
    auto isSky = [&](size_t i) { return std::fabs(before.luma[i] - bare.luma[i]) > 0.02f; };
    int best = 0;
    double bestError = 1e30;
    for (int s = -kWidth / 3; s < kWidth / 3; ++s) {
        if (s == 0)
            continue;
        double error = 0.0;
        size_t count = 0;
        for (int y = 8; y < kHeight / 3; y += 4)
            for (int x = std::max(0, -s); x < kWidth && x + s < kWidth; ++x) {
                const size_t at = size_t(y) * kWidth + x;
                if (!isSky(at) || !isSky(at + s))
                    continue;
                error += std::fabs(after.luma[at] - before.luma[at + s]);
                ++count;
            }
        if (count > 1000 && error / double(count) < bestError)
            bestError = error / double(count), best = std::abs(s);
    }
    return best;
}

TEST_F(ScreamView, SkyIsSharpAndNeverShowsACloudTwice)
{
    VelImage* texture = new VelImage();
    ASSERT_EQ(texture->loadTGA((PartRun::generatedDataRoot() + "data/textures/sky.tga").c_str(), 0), 0);
    const double texels = texture->width();
    velRelease(texture);

    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* scream = static_cast<Scream*>(runner.start(Application::ActivityScream));
    ASSERT_NE(scream, nullptr);
    ASSERT_NE(scream->skyMesh(), nullptr);
    VelMeshTextureLayer* sky = scream->skyMesh()->textureLayer(0);
    ASSERT_NE(sky, nullptr);
    VelObject3D* skyObject = scream->scene()->objectByName("sky");
    ASSERT_NE(skyObject, nullptr);
    // The view is widest at the start, before the camera pushes in.
    double widestSpan = 0.0, fewestTexels = 1e9;
    for (double t : {0.5, kScreamSeconds / 2, kScreamSeconds - 0.3}) {
        runner.runTo(t, kStep);
        runner.save(std::string(kShots) + "/scream_sky_" + std::to_string(int(t * 10)) + ".tga");
        const float du = 0.05f;
        const int shift = skyShift(runner, skyObject, sky, du);
        ASSERT_GT(shift, 0);
        // Texture widths across the screen.
        const double span = double(du) * kWidth / shift;
        widestSpan = std::max(widestSpan, span);
        fewestTexels = std::min(fewestTexels, span * texels);
        std::printf("%.2f s: %.3f of the sky texture across the screen, %.0f texels\n", t, span, span * texels);
    }
    const double drift = std::fabs(Scream::kSkySpeed) * kScreamSeconds;
    std::printf("sky: at least %.0f texels across; widest view %.3f + drift %.3f = %.3f of the texture\n",
                fewestTexels, widestSpan, drift, widestSpan + drift);
    EXPECT_GE(fewestTexels, 1024.0) << "texels across the visible span";
    EXPECT_LE(widestSpan + drift, 1.0) << "texture widths seen over the part: a cloud comes round again";
}

}  // namespace

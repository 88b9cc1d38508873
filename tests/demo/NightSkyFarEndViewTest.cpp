// Where the highways and the tunnel could show the black of nothing drawn,
// on the generated data at 1280 x 720: the tunnel's far end, where the eye
// goes, and the highways' sky, which must read as a night sky while the
// lights and the cars stay the brightest things, with the overhead sign
// standing on something. Frames go to /tmp/wingdrift-night for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "ViewFrame.h"
#include "ViewProjector.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelMesh.h"
#include "demo/CrashTunnelObject3D.h"
#include "demo/Highways.h"
#include "demo/HighwaysSetup.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

using namespace viewframe;

const char* const kShots = "/tmp/wingdrift-night/";
constexpr double kStep = 1.0 / 30;
// The parts' lengths on the music, a little short of the cut.
const double kTunnelSeconds = Application::partSeconds(Application::ActivityCrashTunnel) - 0.1;
const double kHighwaysSeconds = Application::partSeconds(Application::ActivityHighways) - 0.1;
// The highways' intro shows a black backdrop on purpose until then.
constexpr double kHighwaysIntroSeconds = 1.6;

class NightSkyFarEndView : public demotest::GeneratedPartView {
protected:
    NightSkyFarEndView() : GeneratedPartView(kShots, false) {}

    // The moment drawn again, no time passing.
    static Frame redraw(PartRun& runner)
    {
        runner.step(0.0, true);
        return Frame::grab();
    }
};

std::string at(double t) { return std::to_string(int(std::lround(t * 10))); }

void showButterflies(VelScene3D* scene, int32_t first, bool shown)
{
    for (int32_t tag : {first, first + 1})
        if (VelObject3D* o = scene->objectByTag(tag))
            o->setHidden(!shown);
}

// Pixels whose luminance changes by more than the threshold.
std::vector<uint8_t> changedBy(const Frame& a, const Frame& b, float threshold)
{
    std::vector<uint8_t> out(a.luma.size(), 0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::fabs(a.luma[i] - b.luma[i]) > threshold;
    return out;
}

// Every half second, no black pixel of the tunnel lies within 120 px of its
// vanishing point: the centre of the last ring drawn.
TEST_F(NightSkyFarEndView, TunnelFarEndShowsNoBlackRoundTheVanishingPoint)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<CrashTunnel*>(runner.start(Application::ActivityCrashTunnel));
    ASSERT_NE(part, nullptr);
    runner.runTo(kStep, kStep);
    ASSERT_NE(part->scene(), nullptr);
    VelObject3D* tunnel = part->scene()->objectByTag(CrashTunnel::TagTunnel);
    ASSERT_NE(tunnel, nullptr);
    auto* mesh = dynamic_cast<CrashTunnelMesh*>(tunnel->mesh());
    ASSERT_NE(mesh, nullptr);
    VelObject3D* flying = part->scene()->objectByName("flying_object_1");
    ASSERT_NE(flying, nullptr);
    constexpr int kRadius = 120;
    int worst = 0, framesWithBlack = 0, samples = 0;
    double worstAt = 0.0;
    std::string blackAt;
    for (double t = 0.5; t < kTunnelSeconds; t += 0.5) {
        runner.runTo(t, kStep);
        auto* camera = dynamic_cast<VelCamera3D*>(VelCamera::current());
        ASSERT_NE(camera, nullptr);
        if (std::fmod(t, 3.0) < 0.25)
            runner.save(kShots + std::string("tunnel_end_") + at(t) + ".tga");
        // The tunnel alone: the flying object and the butterflies pass in
        // front of its end, dark stripes and bodies included.
        flying->hide();
        showButterflies(part->scene(), CrashTunnel::TagFirstButterfly, false);
        const Frame f = redraw(runner);
        flying->show();
        showButterflies(part->scene(), CrashTunnel::TagFirstButterfly, true);
        const CrashTunnelRing* end = mesh->ringAt(-camera->positionZ() + CrashTunnelObject3D::kVisibleLength);
        ASSERT_NE(end, nullptr) << t;
        double wx = 0, wy = 0;
        ASSERT_TRUE(Projector(camera).toWindow(end->centre, &wx, &wy)) << t;
        const int cx = int(wx), cy = kHeight - 1 - int(wy);
        int black = 0;
        for (int y = std::max(0, cy - kRadius); y <= std::min(kHeight - 1, cy + kRadius); ++y)
            for (int x = std::max(0, cx - kRadius); x <= std::min(kWidth - 1, cx + kRadius); ++x)
                black += (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius &&
                         f.black[size_t(y) * kWidth + x];
        ++samples;
        framesWithBlack += black > 0;
        if (black > 0)
            blackAt += " " + at(t) + ":" + std::to_string(black);
        if (black > worst) {
            worst = black;
            worstAt = t;
            runner.save(kShots + std::string("tunnel_end_most_black.tga"));
        }
    }
    RecordProperty("black_near_vanishing_point",
                   std::to_string(framesWithBlack) + " of " + std::to_string(samples) + " frames, at most " +
                       std::to_string(worst) + " px at " + std::to_string(worstAt));
    EXPECT_EQ(framesWithBlack, 0) << "of " << samples << " frames; at most " << worst << " px at " << worstAt
                                  << " s; tenths of a second:px" << blackAt;
}

// After the intro, less than half of the frame's top quarter is black in
// every frame sampled each half second.
TEST_F(NightSkyFarEndView, HighwaysTopQuarterIsNotBareBlack)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    ASSERT_NE(runner.start(Application::ActivityHighways), nullptr);
    const size_t quarter = size_t(kWidth) * (kHeight / 4);
    float worst = 0.0f, sum = 0.0f;
    double worstAt = 0.0;
    int samples = 0;
    for (double t = kHighwaysIntroSeconds + 0.4; t < kHighwaysSeconds; t += 0.5) {
        runner.runTo(t, kStep);
        const Frame f = Frame::grab();
        const float share = float(std::count(f.black.begin(), f.black.begin() + quarter, 1)) / float(quarter);
        sum += share;
        ++samples;
        if (share > worst) {
            worst = share;
            worstAt = t;
        }
        if (std::fmod(t, 4.0) < 0.25)
            runner.save(kShots + std::string("highways_") + at(t) + ".tga");
    }
    RecordProperty("black_top_quarter", "at most " + std::to_string(worst) + " at " + std::to_string(worstAt) +
                                            ", mean " + std::to_string(sum / float(samples)));
    EXPECT_LT(worst, 0.5f) << "at " << worstAt << " s";
}

// The sky (where hiding it leaves black) stays dark: its brightest pixel,
// a star, at most half of the brightest thing drawn over or beside it (the
// lamps' cores), and its mean at most half of the cars' mean.
TEST_F(NightSkyFarEndView, HighwaysSkyStaysDarkerThanLightsAndCars)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    runner.runTo(kStep, kStep);
    ASSERT_NE(part->scene(), nullptr);
    VelObject3D* sky = part->scene()->objectByName("night_sky");
    ASSERT_NE(sky, nullptr) << "no sky";
    std::vector<VelObject3D*> cars;
    for (uint32_t i = 0; i < part->scene()->objectCount(); ++i)
        if (VelObject3D* o = part->scene()->objectAt(i); o && o->tag() == HighwaysSetup::kCarTag)
            cars.push_back(o);
    ASSERT_FALSE(cars.empty());
    for (double t : {4.0, 9.0, 14.0}) {
        runner.runTo(t, kStep);
        showButterflies(part->scene(), HighwaysSetup::kButterflyTag + 1, false);
        const Frame with = redraw(runner);
        sky->hide();
        const Frame noSky = redraw(runner);
        sky->show();
        for (VelObject3D* car : cars)
            car->hide();
        const Frame noCars = redraw(runner);
        for (VelObject3D* car : cars)
            car->show();
        showButterflies(part->scene(), HighwaysSetup::kButterflyTag + 1, true);
        // Where the sky alone is drawn: black without it. (The additive
        // glows over it change too.)
        std::vector<uint8_t> skyPixels = changedBy(with, noSky, 0.003f);
        for (size_t i = 0; i < skyPixels.size(); ++i)
            skyPixels[i] = skyPixels[i] && noSky.black[i];
        const std::vector<uint8_t> carPixels = changedBy(with, noCars, 0.02f);
        float skyMax = 0.0f, brightest = 0.0f;
        double skySum = 0.0, carSum = 0.0;
        size_t skyCount = 0, carCount = 0;
        for (size_t i = 0; i < with.luma.size(); ++i) {
            if (skyPixels[i]) {
                skyMax = std::max(skyMax, with.luma[i]);
                skySum += with.luma[i];
                ++skyCount;
            } else {
                brightest = std::max(brightest, with.luma[i]);
            }
            if (carPixels[i]) {
                carSum += with.luma[i];
                ++carCount;
            }
        }
        ASSERT_GT(skyCount, 0u) << "the sky shows nowhere at " << t << " s";
        ASSERT_GT(carCount, 0u) << "no car in view at " << t << " s";
        const float skyMean = float(skySum / double(skyCount)), carMean = float(carSum / double(carCount));
        RecordProperty("sky_at_" + at(t), "brightest " + std::to_string(skyMax) + " of lights " +
                                               std::to_string(brightest) + ", mean " + std::to_string(skyMean) +
                                               " of cars " + std::to_string(carMean));
        EXPECT_LE(skyMax, 0.5f * brightest) << "at " << t << " s";
        EXPECT_LE(skyMean, 0.5f * carMean) << "at " << t << " s";
    }
}

// The overhead sign's board stands on something drawn: below the board
// (the rows where the sign is widest), some column of what the sign
// changes runs down for at least three board heights, in every sampled
// frame where the sign is near enough to read.
TEST_F(NightSkyFarEndView, HighwaysRoadSignStandsOnPosts)
{
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    auto* part = static_cast<Highways*>(runner.start(Application::ActivityHighways));
    ASSERT_NE(part, nullptr);
    int samples = 0;
    for (double t = kHighwaysIntroSeconds + 0.4; t < kHighwaysSeconds; t += 0.25) {
        runner.runTo(t, kStep);
        VelObject3D* sign = part->roadSign();
        ASSERT_NE(sign, nullptr);
        if (sign->positionZ() < -35.0f || sign->positionZ() > 8.0f)
            continue;
        showButterflies(part->scene(), HighwaysSetup::kButterflyTag + 1, false);
        const Frame with = redraw(runner);
        if (samples % 4 == 0)
            runner.save(kShots + std::string("highways_sign_") + at(t) + ".tga");
        sign->hide();
        const Frame without = redraw(runner);
        sign->show();
        showButterflies(part->scene(), HighwaysSetup::kButterflyTag + 1, true);
        const std::vector<uint8_t> drawn = changedBy(with, without, 0.02f);
        std::vector<int> perRow(kHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                perRow[size_t(y)] += drawn[size_t(y) * kWidth + x];
        const int widest = *std::max_element(perRow.begin(), perRow.end());
        ASSERT_GT(widest, 20) << "the sign is not in view at " << t << " s";
        // The board: the rows at least half as wide as the widest.
        Box board;
        for (int y = 0; y < kHeight; ++y)
            if (perRow[size_t(y)] * 2 >= widest)
                for (int x = 0; x < kWidth; ++x)
                    if (drawn[size_t(y) * kWidth + x])
                        board.add(x, y);
        // The longest run down from under the board, gaps of up to 3 px
        // (a lamp post in front) bridged.
        int longest = 0;
        for (int x = board.left; x <= board.right; ++x) {
            int gap = 0, run = 0;
            for (int y = board.bottom + 1; y < kHeight && gap <= 3; ++y) {
                if (drawn[size_t(y) * kWidth + x]) {
                    run = y - board.bottom;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            longest = std::max(longest, run);
        }
        ++samples;
        RecordProperty("sign_at_" + at(t), "board " + board.text() + ", support " + std::to_string(longest) + " px");
        EXPECT_GE(longest, 3 * board.height()) << "under the board " << board.text() << " at " << t << " s";
    }
    EXPECT_GE(samples, 4) << "the sign passed too seldom";
}

}  // namespace

// How the title's two scenes read at 1280 x 720 on the generated data: the
// second scene's strips in sight on the beat, whole and in their places at
// every display rate, and its rows on the move, the first scene's sun whole
// in frame and its page filled on both sides.
// Elements are found by drawing a moment twice, with and without them, and
// comparing. The frames are saved under /tmp/wingdrift-title-scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DisplayRates.h"
#include "GeneratedPartView.h"
#include "PartRun.h"
#include "TitleRedraw.h"
#include "ViewFrame.h"
#include "anim/VelProgress.h"
#include "demo/Application.h"
#include "demo/ButterflyObject3D.h"
#include "demo/Title.h"
#include "graphics/VelImage.h"
#include "graphics/VelMesh.h"
#include "math/VelRandomizer.h"
#include "math/VelPoint.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

using namespace viewframe;
using titleview::redraw;

const char* const kShots = "/tmp/wingdrift-title-scenes";
constexpr double kFrame = 1.0 / 30;

class TitleScenesView : public demotest::GeneratedPartView {
protected:
    TitleScenesView() : GeneratedPartView(kShots, false) {}

    void SetUp() override
    {
        GeneratedPartView::SetUp();
        if (IsSkipped())
            return;
        runner_ = std::make_unique<PartRun>(kWidth, kHeight);
        ASSERT_TRUE(runner_->ok());
        title_ = static_cast<Title*>(runner_->start(Application::ActivityTitle));
        ASSERT_NE(title_, nullptr);
        ASSERT_NE(title_->firstScene(), nullptr);
        ASSERT_NE(title_->secondScene(), nullptr);
    }
    void TearDown() override
    {
        runner_.reset();
        GeneratedPartView::TearDown();
    }

    // Steps on to the cut to the second scene; its time.
    double runToSecondScene()
    {
        while (runner_->time() < 40.0 && title_->currentScene() != title_->secondScene())
            runner_->stepUnseen(kFrame);
        EXPECT_EQ(title_->currentScene(), title_->secondScene());
        return runner_->time();
    }

    // The moment drawn again, each colour channel 0..1, top row first.
    std::vector<float> again()
    {
        if (beforeRedraw_)
            beforeRedraw_();
        redraw(*runner_, 7);
        std::vector<float> rgb(size_t(kWidth) * kHeight * 3, 0.0f);
        if (VelImage* image = runner_->grab()) {
            const uint8_t* bgr = image->pixels();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        rgb[(size_t(y) * kWidth + x) * 3 + c] =
                            bgr[(size_t(kHeight - 1 - y) * kWidth + x) * 3 + 2 - c] / 255.0f;
            velRelease(image);
        }
        return rgb;
    }

    // The pixels an element covers at this moment: drawn with it and with
    // it switched off (show flips it), differing by contrast in some
    // channel (a yellow sun on beige paper is near it in brightness).
    std::vector<int> pixelsOf(const std::function<void(bool)>& show, float contrast)
    {
        const std::vector<float> with = again();
        show(false);
        const std::vector<float> without = again();
        show(true);
        std::vector<int> at;
        for (size_t i = 0; i < with.size(); i += 3)
            if (std::max({std::fabs(with[i] - without[i]), std::fabs(with[i + 1] - without[i + 1]),
                          std::fabs(with[i + 2] - without[i + 2])}) >= contrast)
                at.push_back(int(i / 3));
        return at;
    }

    // The moment drawn again whole and saved.
    void shot(const std::string& name)
    {
        again();
        runner_->save(std::string(kShots) + "/" + name + ".tga");
    }

    std::unique_ptr<PartRun> runner_;
    Title* title_ = nullptr;
    std::function<void()> beforeRedraw_;
};

// Lettering reads when enough of it stands out from what lies behind it,
// wholly inside the frame.
constexpr float kLetterContrast = 0.2f;
constexpr size_t kReadableInk = 4000;

TEST_F(TitleScenesView, SecondSceneKeepsAStripInSightWithTheNameEarly)
{
    const double cut = runToSecondScene();
    VelScene3D* scene = title_->secondScene();
    VelObject3D* strips[3];
    for (int k = 0; k < 3; ++k) {
        strips[k] = scene->objectByName(("scroll_" + std::to_string(k + 1)).c_str());
        ASSERT_NE(strips[k], nullptr);
    }
    int samples = 0, readable = 0;
    double nameAt = -1.0;
    size_t mostInk = 0;
    ASSERT_NE(scene->timeLine(), nullptr);
    // Bounded, so a scene whose time line never ends fails instead of hanging.
    const double last = Application::partSeconds(Application::ActivityTitle);
    for (double t = cut + 0.1; !scene->timeLine()->isFinished() && t < last; t += 0.1) {
        runner_->runTo(t, kFrame);
        ++samples;
        bool some = false;
        for (int k = 0; k < 3; ++k) {
            VelObject3D* strip = strips[k];
            // A hidden or faded strip shows nothing: no need to draw it.
            if (strip->isHidden() || strip->alpha() < 0.05f)
                continue;
            const std::vector<int> ink =
                pixelsOf([strip](bool on) { strip->mesh()->setVisible(on); }, kLetterContrast);
            const Box box = boxOf(ink);
            mostInk = std::max(mostInk, ink.size());
            if (ink.size() < kReadableInk || box.left <= 0 || box.top <= 0 || box.right >= kWidth - 1 ||
                box.bottom >= kHeight - 1)
                continue;
            some = true;
            if (k == 0 && nameAt < 0) {
                nameAt = t - cut;
                shot("title_2_name");
            }
        }
        readable += some ? 1 : 0;
    }
    const double share = samples ? double(readable) / samples : 0.0;
    std::printf("second scene: a strip readable in %d of %d moments (%.0f %%), the name first at %.1f s, "
                "most lettering %zu px\n",
                readable, samples, share * 100, nameAt, mostInk);
    EXPECT_GE(samples, 150);
    EXPECT_GE(share, 1.0 / 3);
    EXPECT_GE(nameAt, 0.0) << "the name never reads";
    EXPECT_LE(nameAt, 3.0);
}

// The strips at a display rate: each show's lettering, from its first frame
// for as long as it reads clearly (the fade has taken under half its
// contrast), stays whole and well inside the frame, and every show of a
// strip starts near where its first did. The part runs a strip's texture
// frame by frame while the scene's carry follows the time line: what the
// two disagree by shows here, and piles up show after show.
class TitleStripsAtRate : public TitleScenesView, public testing::WithParamInterface<demotest::DisplayRate> {
protected:
    // Where the strip's lettering is now: the moment drawn with and without
    // it. The veil's flicker steps once between the two drawings, darkening
    // the page by under a tenth, less than the lettering's contrast. The
    // scratches repeat by seeding the shared sequence again, which moves
    // nothing the strips follow.
    Box letteringOf(VelObject3D* strip)
    {
        VelRandomizer::shared()->setSeed(7);
        runner_->step(0.0, true);
        const Frame with = Frame::grab();
        strip->mesh()->setVisible(false);
        VelRandomizer::shared()->setSeed(7);
        runner_->step(0.0, true);
        const Frame without = Frame::grab();
        strip->mesh()->setVisible(true);
        std::vector<int> ink;
        for (size_t i = 0; i < with.luma.size(); ++i)
            if (std::fabs(with.luma[i] - without.luma[i]) >= kLetterContrast)
                ink.push_back(int(i));
        return boxOf(ink);
    }
};

constexpr int kStripEdgeMargin = 12;
constexpr int kStripStartSpread = 64;

TEST_P(TitleStripsAtRate, EveryShowWholeAndNearWhereTheFirstStarted)
{
    const demotest::DisplayRate rate = GetParam();
    // The first scene has no strips: it plays at the preview's rate.
    const double cut = runToSecondScene();
    VelScene3D* scene = title_->secondScene();
    ASSERT_NE(scene->timeLine(), nullptr);
    VelObject3D* strips[3];
    for (int k = 0; k < 3; ++k) {
        strips[k] = scene->objectByName(("scroll_" + std::to_string(k + 1)).c_str());
        ASSERT_NE(strips[k], nullptr);
    }
    struct Show {
        int strip;
        double at;
        bool measured = false;
        int startLeft = 0;
        int margin = kWidth;
        Box worst;
    };
    std::vector<Show> shows;
    int current[3] = {-1, -1, -1};
    int closest = kWidth;
    double nextLook[3] = {0, 0, 0};
    FrameClock clock = rate.clock();
    const double last = Application::partSeconds(Application::ActivityTitle);
    while (runner_->time() < last) {
        runner_->stepUnseen(clock.take());
        if (scene->timeLine()->isFinished())
            break;
        for (int k = 0; k < 3; ++k) {
            VelObject3D* strip = strips[k];
            if (strip->isHidden()) {
                current[k] = -1;
                continue;
            }
            if (current[k] < 0) {
                current[k] = int(shows.size());
                shows.push_back({k + 1, runner_->time() - cut, false, 0, kWidth, Box()});
                nextLook[k] = runner_->time();
            }
            if (strip->alpha() < 0.5f || runner_->time() < nextLook[k])
                continue;
            Show& show = shows[size_t(current[k])];
            nextLook[k] = runner_->time() + 0.1;
            const Box box = letteringOf(strip);
            const int margin = box.empty() ? -kWidth
                                           : std::min({box.left, box.top, kWidth - 1 - box.right,
                                                       kHeight - 1 - box.bottom});
            if (!show.measured)
                show.startLeft = box.empty() ? -kWidth : box.left;
            show.measured = true;
            if (margin < show.margin) {
                show.margin = margin;
                show.worst = box;
            }
            if (margin < closest) {
                closest = margin;
                shot("title_2_strip_nearest_the_edge_" + rate.label());
            }
        }
    }
    EXPECT_EQ(shows.size(), 19u);
    int nearEdge = 0, spread = 0;
    int firstLeft[3] = {0, 0, 0};
    bool seen[3] = {false, false, false};
    for (const Show& show : shows) {
        const int k = show.strip - 1;
        if (!seen[k]) {
            seen[k] = true;
            firstLeft[k] = show.startLeft;
        }
        spread = std::max(spread, std::abs(show.startLeft - firstLeft[k]));
        nearEdge += show.margin < kStripEdgeMargin ? 1 : 0;
        std::printf("%s: strip %d shown %.2f s after the cut: starts at x %d, at least %d px inside (%s)\n",
                    rate.label().c_str(), show.strip, show.at, show.startLeft, show.margin, show.worst.text().c_str());
    }
    std::printf("%s: %d of %zu shows come within %d px of the frame's edge; the farthest a show starts from the "
                "strip's first is %d px\n",
                rate.label().c_str(), nearEdge, shows.size(), kStripEdgeMargin, spread);
    EXPECT_EQ(nearEdge, 0);
    EXPECT_LE(spread, kStripStartSpread);
}

// 75 and 120 Hz beside the usual rates: a strip's error per show depends on
// how a show's length falls on the frames.
const std::vector<demotest::DisplayRate> kStripRates = [] {
    std::vector<demotest::DisplayRate> rates = demotest::displayRates();
    rates.push_back({75, 0});
    rates.push_back({120, 0});
    return rates;
}();

INSTANTIATE_TEST_SUITE_P(Rates, TitleStripsAtRate, testing::ValuesIn(kStripRates), demotest::displayRateName);

TEST_F(TitleScenesView, SecondSceneRowsDrift)
{
    const double cut = runToSecondScene();
    VelScene3D* scene = title_->secondScene();
    std::vector<VelObject3D*> rows[3];
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c <= 13; ++c) {
            VelObject3D* b = scene->objectByName(("bfly_" + std::to_string(r + 1) + "_" + std::to_string(c)).c_str());
            ASSERT_NE(b, nullptr);
            rows[r].push_back(b);
        }
    // Only the rows' bodies are measured: the strips and the flapping wings,
    // which change a row's shape from frame to frame, are left out.
    auto bodiesOnly = [scene, &rows](bool on) {
        for (const char* name : {"scroll_1", "scroll_2", "scroll_3"})
            scene->objectByName(name)->mesh()->setVisible(on);
        for (auto& row : rows)
            for (VelObject3D* b : row)
                for (int32_t tag : {ButterflyObject3D::kLeftWingTag, ButterflyObject3D::kRightWingTag})
                    if (VelObject3D* wing = b->childByTag(tag))
                        on ? wing->enable() : wing->disable();
    };
    // Each row's horizontal centre on screen every 3 s, once all rows are in.
    std::vector<std::vector<double>> places;
    for (double t = cut + 4.0; t < cut + 17.0; t += 3.0) {
        runner_->runTo(t, kFrame);
        bodiesOnly(false);
        std::vector<double> now;
        for (auto& row : rows) {
            const std::vector<int> seen = pixelsOf(
                [&row](bool on) {
                    for (VelObject3D* b : row)
                        on ? b->enable() : b->disable();
                },
                0.05f);
            double x = 0;
            for (int i : seen)
                x += i % kWidth;
            now.push_back(x / std::max<double>(1, double(seen.size())));
        }
        bodiesOnly(true);
        places.push_back(now);
        shot("title_2_rows_" + std::to_string(places.size()));
    }
    ASSERT_GE(places.size(), 4u);
    double least = 1e9;
    for (size_t m = 1; m < places.size(); ++m) {
        double most = 0;
        for (int r = 0; r < 3; ++r)
            most = std::max(most, std::fabs(places[m][r] - places[m - 1][r]));
        least = std::min(least, most);
    }
    std::printf("second scene: between moments 3 s apart some row moves at least %.1f px\n", least);
    EXPECT_GE(least, 10.0) << "a still picture";
}

TEST_F(TitleScenesView, FirstSceneSunWholeAndPageFilledOnTheLeft)
{
    VelScene3D* scene = title_->firstScene();
    VelObject3D* sun = scene->objectByName("sun");
    ASSERT_NE(sun, nullptr);
    // Everything but the paper: what the page holds.
    auto drawn = [scene](bool on) {
        for (VelObject3D* o : scene->objects())
            if (o->name() && std::string(o->name()) != "paper")
                on ? o->enable() : o->disable();
    };
    // Each update adds the butterflies' hover to where they stand: the
    // moment is drawn with them back where it had them.
    std::vector<std::pair<VelObject3D*, VelPoint3F>> places;
    for (int32_t tag = 500; tag <= 504; ++tag)
        if (VelObject3D* b = scene->objectByTag(tag))
            places.push_back({b, VelPoint3F()});
    beforeRedraw_ = [&places]() {
        for (auto& p : places)
            p.first->setPositionValue(p.second);
    };
    int sunMargin = kWidth, moments = 0;
    double leftLeast = 1.0, rightAtLeast = 0.0;
    for (double t = 0.5; title_->currentScene() == scene; t += 0.5) {
        runner_->runTo(t, kFrame);
        if (title_->currentScene() != scene)
            break;
        ++moments;
        for (auto& p : places)
            p.second = p.first->position() ? *p.first->position() : VelPoint3F();
        const Box box = boxOf(pixelsOf([sun](bool on) { on ? sun->enable() : sun->disable(); }, 0.05f));
        if (box.empty()) {
            sunMargin = std::min(sunMargin, -1);
            continue;
        }
        const int margin = std::min({box.left, box.top, kWidth - 1 - box.right, kHeight - 1 - box.bottom});
        if (margin < sunMargin) {
            sunMargin = margin;
            shot("title_1_sun");
        }
        size_t left = 0, right = 0;
        for (int i : pixelsOf(drawn, 0.05f))
            (i % kWidth < kWidth / 2 ? left : right) += 1;
        const double half = double(kWidth / 2) * kHeight;
        if (left / half < leftLeast) {
            leftLeast = left / half, rightAtLeast = right / half;
            shot("title_1_emptiest_left");
        }
    }
    std::printf("first scene, %d moments: the sun at least %d px from the frame's edge; the left half at least "
                "%.1f %% covered (the right %.1f %% then)\n",
                moments, sunMargin, leftLeast * 100, rightAtLeast * 100);
    EXPECT_GE(moments, 30);
    EXPECT_GE(sunMargin, 8);
    EXPECT_GE(leftLeast, 0.06);
    EXPECT_GE(leftLeast, rightAtLeast / 2) << "the page leans to the right";
}

}  // namespace

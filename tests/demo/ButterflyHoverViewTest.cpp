// The hovering butterflies of every part stay in sight at every display
// rate. Their hover offset is added to their position on every update, so
// one whose position nothing sets each frame wanders off, the faster the
// higher the rate. Twice a second the moment is drawn with and without
// the hovering butterflies, nothing else of the scene drawn; each one, once
// it has come into sight, keeps its pixels round the place it projects to,
// inside the frame. Frames go to /tmp/wingdrift-hover.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "DisplayRates.h"
#include "GeneratedPartView.h"
#include "PartRun.h"
#include "TitleRedraw.h"
#include "ViewFrame.h"
#include "ViewProjector.h"
#include "demo/Application.h"
#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnel.h"
#include "demo/Greetings.h"
#include "demo/Highways.h"
#include "demo/Title.h"
#include "scene/VelCamera3D.h"
#include "scene/VelScene3D.h"

namespace {

using namespace viewframe;

const char* const kShots = "/tmp/wingdrift-hover";
constexpr double kSampleEvery = 0.5;
// Pixels of a butterfly counted round the point it projects to.
constexpr double kReachPx = 160.0;
// Fewer than this many of them and it is out of sight.
constexpr size_t kInSightPixels = 100;

struct HoverCase {
    const char* name;
    int32_t activity;
    // The scene whose butterflies are measured; null when the part has
    // moved past it.
    std::function<VelScene3D*(VelActivity*)> scene;
};

void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

class ButterflyHoverView : public demotest::GeneratedPartView,
                           public ::testing::WithParamInterface<std::tuple<HoverCase, demotest::DisplayRate>> {
protected:
    ButterflyHoverView() : GeneratedPartView(kShots, false) {}
};

std::vector<ButterflyObject3D*> hovering(VelScene3D* scene)
{
    std::vector<ButterflyObject3D*> out;
    for (VelObject3D* o : scene->objects())
        if (auto* b = dynamic_cast<ButterflyObject3D*>(o))
            if (b->flightBlock() && b->flightBlock()->radius > 0.0f)
                out.push_back(b);
    return out;
}

TEST_P(ButterflyHoverView, HoveringButterfliesStayInSight)
{
    const HoverCase& part = std::get<0>(GetParam());
    const demotest::DisplayRate& rate = std::get<1>(GetParam());
    FrameClock clock = rate.clock();
    PartRun runner(kWidth, kHeight);
    ASSERT_TRUE(runner.ok());
    VelActivity* activity = runner.start(part.activity);
    ASSERT_NE(activity, nullptr);
    const bool title = part.activity == Application::ActivityTitle;
    const double length = Application::partSeconds(part.activity);

    std::map<ButterflyObject3D*, bool> cameIntoSight;
    int measured = 0, lost = 0;
    size_t fewest = SIZE_MAX;
    double fewestAt = 0.0;
    std::string lostText;
    for (double t = kSampleEvery; t < length; t += kSampleEvery) {
        runner.runTo(t, clock);
        VelScene3D* scene = part.scene(activity);
        if (!scene)
            break;
        const std::vector<ButterflyObject3D*> butterflies = hovering(scene);
        ASSERT_FALSE(butterflies.empty());
        auto* camera = dynamic_cast<VelCamera3D*>(VelCamera::currentCamera());
        ASSERT_NE(camera, nullptr);
        // Drawn again without time passing, the hover offset is added once
        // more: each butterfly is put back where the moment has it.
        std::vector<VelPoint3F> places;
        for (ButterflyObject3D* b : butterflies)
            places.push_back(b->position() ? *b->position() : VelPoint3F());
        auto again = [&]() {
            for (size_t i = 0; i < butterflies.size(); ++i)
                butterflies[i]->setPositionValue(places[i]);
            if (title)
                return titleview::redraw(runner, 11);
            runner.step(0.0, true);
            return Frame::grab();
        };
        // Everything else switched off: a butterfly behind the picture or
        // the hand is still in sight, one out of the frame is not.
        std::vector<VelObject3D*> others;
        for (VelObject3D* o : scene->objects())
            if (!o->isDisabled() && std::find(butterflies.begin(), butterflies.end(), o) == butterflies.end())
                others.push_back(o);
        for (VelObject3D* o : others)
            o->disable();
        const Frame with = again();
        for (ButterflyObject3D* b : butterflies)
            b->disable();
        const Frame without = again();
        for (ButterflyObject3D* b : butterflies)
            b->enable();
        for (VelObject3D* o : others)
            o->enable();
        for (size_t i = 0; i < butterflies.size(); ++i)
            butterflies[i]->setPositionValue(places[i]);
        const std::vector<int> drawn = changed(with, without, 0.0f, 0.05f);
        const Projector projector(camera);
        bool newFewest = false;
        for (ButterflyObject3D* b : butterflies) {
            if (b->isHidden())
                continue;
            double x = 0.0, y = 0.0;
            size_t near = 0;
            if (projector.toWindow(b->worldPosition(), &x, &y))
                for (int i : drawn) {
                    // Window y runs up, the frame's rows down.
                    const double dx = i % kWidth - x, dy = i / kWidth - (kHeight - 1 - y);
                    near += dx * dx + dy * dy <= kReachPx * kReachPx;
                }
            const bool inSight = near >= kInSightPixels;
            if (!cameIntoSight[b]) {
                cameIntoSight[b] = inSight;
                continue;
            }
            ++measured;
            if (near < fewest)
                fewest = near, fewestAt = t, newFewest = true;
            if (!inSight && ++lost <= 4) {
                char line[160];
                std::snprintf(line, sizeof line, "\n  %s at %.1f s: %zu px round (%.0f, %.0f)", b->name() ? b->name() : "?",
                              t, near, x, kHeight - 1 - y);
                lostText += line;
            }
        }
        if (newFewest) {
            again();
            runner.save(std::string(kShots) + "/" + part.name + "_" + rate.label() + "_fewest.tga");
        }
    }
    std::printf("%s at %s: %d butterfly moments, fewest pixels %zu at %.1f s\n", part.name, clock.name().c_str(),
                measured, fewest, fewestAt);
    EXPECT_GT(measured, 0);
    EXPECT_EQ(lost, 0) << part.name << " at " << clock.name() << ": out of sight in " << lost << " of " << measured
                       << " moments" << lostText;
}

VelScene3D* titleFirstScene(VelActivity* a)
{
    auto* title = static_cast<Title*>(a);
    return title->currentScene() == title->firstScene() ? title->firstScene() : nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ButterflyHoverView,
    ::testing::Combine(
        ::testing::Values(HoverCase{"title", Application::ActivityTitle, titleFirstScene},
                          HoverCase{"highways", Application::ActivityHighways,
                                    [](VelActivity* a) { return static_cast<Highways*>(a)->scene(); }},
                          HoverCase{"tunnel", Application::ActivityCrashTunnel,
                                    [](VelActivity* a) { return static_cast<CrashTunnel*>(a)->scene(); }},
                          HoverCase{"greetings", Application::ActivityGreetings,
                                    [](VelActivity* a) { return static_cast<Greetings*>(a)->scene(); }}),
        ::testing::ValuesIn(demotest::displayRates())),
    [](const ::testing::TestParamInfo<std::tuple<HoverCase, demotest::DisplayRate>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).label();
    });

}  // namespace

// One short pass of each part on the generated data, run as the view checks
// run them (PartRun, strict set-up): frame by frame over its first seconds,
// around the title's cut to its second scene and over its last seconds,
// with the warm-up's coarse steps between. The sanitizer build runs this in
// place of the view checks' full sweeps, so every part's set-up, scenes,
// overlays and frames still go through the sanitizers there.

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GeneratedPartView.h"
#include "PartRun.h"
#include "anim/VelProgress.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/Credits.h"
#include "demo/Greetings.h"
#include "demo/Highways.h"
#include "demo/PartWarmUp.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelScene3D.h"

namespace {

const char* const kShots = "/tmp/wingdrift-pass";
constexpr double kFrame = 1.0 / 30;
// Frame by frame this long at each end of the part and each side of a cut.
constexpr double kWindow = 1.5;

struct PassCase {
    const char* name;
    int32_t activity;
    SetupReport& (*report)();  // null: the part reports nothing
};

void PrintTo(const PassCase& part, std::ostream* out) { *out << part.name; }

class PartPass : public demotest::GeneratedPartView, public ::testing::WithParamInterface<PassCase> {
protected:
    PartPass() : GeneratedPartView(kShots, true) {}
};

// The part's scene cuts: the title's first scene ends at its time line's
// end, synced to the music on the first frame.
std::vector<double> cutsOf(VelActivity* part, const PartRun& runner)
{
    auto* title = dynamic_cast<Title*>(part);
    if (!title || !title->firstScene() || !title->firstScene()->timeLine())
        return {};
    return {runner.time() + title->firstScene()->timeLine()->remaining()};
}

TEST_P(PartPass, FirstCutAndLastSecondsDrawCleanly)
{
    const PassCase& pass = GetParam();
    if (pass.report)
        pass.report().clear();
    PartRun runner(320, 180);
    ASSERT_TRUE(runner.ok());
    VelActivity* part = runner.start(pass.activity);
    ASSERT_NE(part, nullptr);
    const double length = Application::partSeconds(pass.activity);
    ASSERT_GT(length, 2 * kWindow);

    runner.runTo(kFrame, kFrame);
    std::vector<double> fine = {0.0, length - kWindow};
    for (double cut : cutsOf(part, runner))
        fine.push_back(std::max(0.0, cut - kWindow));
    std::sort(fine.begin(), fine.end());
    if (pass.activity == Application::ActivityTitle) {
        EXPECT_EQ(fine.size(), 3u) << "the title has no cut to its second scene";
    }

    for (double from : fine) {
        if (runner.time() < from)
            runner.runTo(from, PartWarmUp::kLaterStep);
        const double to = std::min(length, from + 2 * kWindow);
        runner.runTo(to, kFrame);
        SCOPED_TRACE(std::string(pass.name) + " at " + std::to_string(runner.time()) + " s");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
        runner.save(std::string(kShots) + "/" + pass.name + "_" + std::to_string(int(to * 100)) + ".tga");
    }
    if (auto* title = dynamic_cast<Title*>(part)) {
        EXPECT_EQ(title->currentScene(), title->secondScene());
    }
    if (pass.report) {
        EXPECT_EQ(pass.report().misses(), 0u);
        for (const std::string& line : pass.report().reported())
            ADD_FAILURE() << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPart, PartPass,
    ::testing::Values(PassCase{"title", Application::ActivityTitle, &Title::report},
                      PassCase{"highways", Application::ActivityHighways, &Highways::report},
                      PassCase{"tunnel", Application::ActivityCrashTunnel, &CrashTunnel::report},
                      PassCase{"credits", Application::ActivityCredits, &Credits::report},
                      PassCase{"scream", Application::ActivityScream, &Scream::report},
                      PassCase{"greetings", Application::ActivityGreetings, &Greetings::report},
                      PassCase{"end", Application::ActivityEndPart, nullptr}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

}  // namespace

// The parts played out of sight while the show loads: every state a part
// draws with in its first seconds was drawn during the preload, and playing
// a part that way changes nothing the part then shows.
#include "demo/PartWarmUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoAppRig.h"
#include "DrawStateLog.h"
#include "PartRun.h"
#include "app/VelActivity.h"
#include "app/VelKey.h"
#include "demo/Application.h"
#include "graphics/VelImage.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelResourceEntry.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"
#include "scene/VelSprite2D.h"

using namespace demotest;

namespace {

class ShowWarmUp : public DemoAppRig {};

// The states of `drawn` that `loaded` lacks, one a line.
std::string missing(const std::set<std::string>& drawn, const std::set<std::string>& loaded)
{
    std::string lines;
    for (const std::string& state : drawn)
        if (!loaded.count(state))
            lines += state + "\n";
    return lines;
}

// What the shared containers and the shared resource manager hold: the
// living meshes and textures, and each entry's use count and whether its
// object is alive.
struct Holdings {
    size_t meshes = 0;
    size_t textures = 0;
    std::vector<std::pair<int32_t, bool>> entries;
};

Holdings holdings()
{
    Holdings held{meshContainer().size(), textureContainer().size(), {}};
    for (uint32_t index = 0; index < VelResourceManager::kResourceCount; ++index) {
        const VelResourceEntry* entry = VelResourceManager::shared()->entry(index);
        held.entries.emplace_back(entry ? entry->useCount() : -1, entry && entry->object());
    }
    return held;
}

void expectHoldingsAsBefore(const Holdings& before)
{
    const Holdings after = holdings();
    EXPECT_EQ(after.meshes, before.meshes);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_TRUE(after.entries == before.entries) << "use counts or loaded objects changed";
}

}  // namespace

TEST_F(ShowWarmUp, EveryStateThePartsDrawWithInTheirFirstSecondsWasDrawnWhileTheShowLoaded)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-fps"}));
    DrawStateLog log;
    stepTo(1);
    log.take();
    stepTo(2);
    ASSERT_EQ(app->currentActivityId(), Application::ActivityPreload);
    const std::set<std::string> loaded = log.take();
    EXPECT_EQ(VelActivity::current(), nullptr) << "no part is left current";
    EXPECT_TRUE(app->fader()->isHidden());
    EXPECT_EQ(app->timeLine(), nullptr) << "the show has not begun";

    // Each part from its first frame for three seconds (it runs at 30
    // frames a second here); the fades and the counter are drawn over it.
    for (const PartSwitch& part : kPartSwitches) {
        SCOPED_TRACE(part.id);
        stepTo(part.frame - 1);
        log.take();
        stepTo(part.frame + 90);
        EXPECT_EQ(app->currentActivityId(), part.id);
        const std::set<std::string> drawn = log.take();
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(missing(drawn, loaded), "") << "first drawn after the preload";
    }
    // The scene the end part took itself goes with the end part.
    EXPECT_EQ(VelResourceManager::shared()->entry(4)->useCount(), 1);
    VelKey escape(27, 0, 0, 0);
    app->keyDown(&escape);
    step();
    EXPECT_EQ(VelResourceManager::shared()->entry(4)->useCount(), 0);
}

TEST_F(ShowWarmUp, PlayingThePartsOutOfSightEndsNothingAndLeavesTheRandomSequence)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-noloop"}));
    stepTo(2);
    VelRandomizer::restoreSequenceState(1234);
    VelCamera* camera = VelCamera::current();
    const uint32_t frames = app->warmUpParts();
    // Title and end part at least: their first frames and coarse steps.
    EXPECT_GT(frames, 7 * PartWarmUp::kFirstFrames);
    EXPECT_EQ(VelRandomizer::sequenceState(), 1234u);
    EXPECT_EQ(VelCamera::current(), camera);
    EXPECT_EQ(VelActivity::current(), nullptr);
    step();
    EXPECT_EQ(app->currentActivityId(), Application::ActivityStart) << "the scroller's end asked for nothing";
}

// Once the show has loaded, the shared manager holds the groups and what the
// end part takes itself, and nothing else; playing the parts out of sight
// again leaves every container and entry as it found them.
TEST_F(ShowWarmUp, ThePartsPlayedOutOfSightLeaveNothingOfTheirOwnBehind)
{
    ASSERT_TRUE(startApp({"-sound", "0", "-noloop"}));
    stepTo(2);
    ASSERT_EQ(app->currentActivityId(), Application::ActivityPreload);
    const Holdings loaded = holdings();
    for (uint32_t index = 0; index < VelResourceManager::kResourceCount; ++index) {
        SCOPED_TRACE(index);
        int32_t groups = 0;
        for (const uint32_t* group : Application::partResourceGroups)
            groups += int32_t(std::count(group + 1, group + 1 + group[0], index));
        // The end part's processor scene (4) is held as well; the music is
        // not read with the sound off.
        const int32_t uses = index == Application::kMusicResource ? 0 : groups + (index == 4 ? 1 : 0);
        EXPECT_EQ(loaded.entries[index].first, uses);
        EXPECT_EQ(loaded.entries[index].second, uses > 0);
    }
    app->warmUpParts();
    expectHoldingsAsBefore(loaded);
}

// The end part is played out of sight at a coarser step than the others;
// over its whole page that step draws with every state one-second steps do.
TEST_F(ShowWarmUp, TheEndPartsCoarseStepsDrawEveryStateItsWholePageDraws)
{
    PartRun run(160, 90);
    ASSERT_TRUE(run.ok());
    const uint32_t* group = Application::resourceGroupOfActivity(Application::ActivityEndPart);
    VelResourceManager::shared()->acquireResourceList(group);
    for (uint32_t i = 1; i <= group[0]; ++i)
        velRelease(VelResourceManager::shared()->getPrepared(group[i]));
    const double seconds = Application::partSeconds(Application::ActivityEndPart);
    DrawStateLog log;
    log.take();
    PartWarmUp::run(Application::newPart(Application::ActivityEndPart), group, seconds, nullptr, nullptr, 1.0);
    const std::set<std::string> everySecond = log.take();
    const uint32_t frames = PartWarmUp::run(Application::newPart(Application::ActivityEndPart), group, seconds,
                                            nullptr, nullptr, Application::kEndPartWarmUpStep);
    const std::set<std::string> coarse = log.take();
    EXPECT_LT(frames, uint32_t(seconds / 2.0));
    EXPECT_EQ(missing(everySecond, coarse), "");
    VelResourceManager::shared()->releaseResourceList(group);
}

namespace {

// The part's frames 1 and 20 after its group was prepared, with or without
// the part played out of sight before it starts.
std::vector<std::vector<uint8_t>> partFrames(int32_t id, bool warmUp)
{
    std::vector<std::vector<uint8_t>> frames;
    PartRun run(160, 90);
    EXPECT_TRUE(run.ok());
    const uint32_t* group = Application::resourceGroupOfActivity(id);
    VelResourceManager::shared()->acquireResourceList(group);
    for (uint32_t i = 1; i <= group[0]; ++i)
        velRelease(VelResourceManager::shared()->getPrepared(group[i]));
    if (warmUp) {
        EXPECT_GT(PartWarmUp::run(Application::newPart(id), group, 2.0, nullptr), PartWarmUp::kFirstFrames);
    }
    run.start(id);
    for (int32_t frame = 1; frame <= 20; ++frame) {
        run.step(1.0 / 30.0, frame == 1 || frame == 20);
        if (frame != 1 && frame != 20)
            continue;
        VelImage* image = run.grab();
        EXPECT_NE(image, nullptr);
        if (image) {
            frames.emplace_back(image->pixels(), image->pixels() + size_t(image->width()) * image->height() * 3);
        }
        velRelease(image);
    }
    VelActivity::setCurrent(nullptr);
    VelResourceManager::shared()->releaseResourceList(group);
    return frames;
}

class PartWarmUpPixels : public veltest::GLTest, public ::testing::WithParamInterface<int32_t> {};
class PartWarmUpLeftovers : public veltest::GLTest, public ::testing::WithParamInterface<int32_t> {};

constexpr int32_t kParts[] = {Application::ActivityTitle,     Application::ActivityHighways,
                              Application::ActivityCrashTunnel, Application::ActivityCredits,
                              Application::ActivityScream,    Application::ActivityGreetings,
                              Application::ActivityEndPart};

}  // namespace

TEST_P(PartWarmUpPixels, APartPlayedOutOfSightShowsTheSameFramesAfterwards)
{
    const auto cold = partFrames(GetParam(), false);
    const auto warm = partFrames(GetParam(), true);
    ASSERT_EQ(cold.size(), 2u);
    ASSERT_EQ(warm.size(), 2u);
    EXPECT_TRUE(cold[0] == warm[0]) << "first frame";
    EXPECT_TRUE(cold[1] == warm[1]) << "twentieth frame";
}

// Each part played through its whole length leaves the shared containers
// and the shared manager as it found them: its copies and what it took
// itself go with it.
TEST_P(PartWarmUpLeftovers, APartPlayedOutOfSightLeavesNothingOfItsOwn)
{
    PartRun run(160, 90);
    ASSERT_TRUE(run.ok());
    const uint32_t* group = Application::resourceGroupOfActivity(GetParam());
    VelResourceManager::shared()->acquireResourceList(group);
    for (uint32_t i = 1; i <= group[0]; ++i)
        velRelease(VelResourceManager::shared()->getPrepared(group[i]));
    const Holdings before = holdings();
    EXPECT_GT(PartWarmUp::run(Application::newPart(GetParam()), group, Application::partSeconds(GetParam()), nullptr),
              PartWarmUp::kFirstFrames);
    expectHoldingsAsBefore(before);
    VelResourceManager::shared()->releaseResourceList(group);
}

INSTANTIATE_TEST_SUITE_P(EveryPart, PartWarmUpPixels, ::testing::ValuesIn(kParts));
INSTANTIATE_TEST_SUITE_P(EveryPart, PartWarmUpLeftovers, ::testing::ValuesIn(kParts));

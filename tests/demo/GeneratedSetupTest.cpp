// The set-ups on the generated data set (build/data beside the test
// binary's folder): in strict mode nothing the set-ups look up is
// missing, and what they build is there.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/HighwaysBillboardMesh.h"
#include "demo/HighwaysSceneDelegate.h"
#include "demo/HighwaysSetup.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/SetupReport.h"
#include "demo/TitleScene1Delegate.h"
#include "demo/TitleScene2Delegate.h"
#include "demo/TitleSetup.h"
#include "graphics/VelMesh.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "support/GLTestContext.h"

namespace {

// Resolves the running binary through /proc/self/exe and goes two folders up, so a binary at
// /b/tests/bin/x gives "/b/"; a failed read gives an empty string, and the data check then looks
// at a relative path.
std::string buildRoot()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().parent_path().string() + "/";
}

// GL: preparing meshes uploads their textures.
class GeneratedSetup : public veltest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        const std::string root = buildRoot();
        // The skip comes before any state is saved, so savedDir_ stays empty on a skipped run and
        // TearDown has nothing to restore.
        if (!std::filesystem::exists(root + "data/res.vrs"))
            GTEST_SKIP() << "no generated data in " << root << "data";
        savedDir_ = dataDirectory;
        // Saved only so TearDown can put it back; these tests do not set it themselves.
        savedShare_ = defaultTextureShareMode;
        setDataDirectory(root.c_str());
        registerResourceTypes();
        // The list must load with no error before the manager is made the shared one that the
        // set-ups look resources up through.
        ASSERT_EQ(manager_.loadResourceList(), 0);
        savedManager_ = sharedResourceManager;
        sharedResourceManager = &manager_;
        // Strict mode from here on; TearDown turns it off again before putting the other globals
        // back.
        SetupReport::setStrict(true);
        VelRandomizer::initShared(true, 1);
    }
    void TearDown() override
    {
        // Empty only when SetUp skipped before saving, which leaves every global untouched.
        if (savedDir_.empty())
            return;
        SetupReport::setStrict(false);
        VelRandomizer::releaseShared();
        sharedResourceManager = savedManager_;
        defaultTextureShareMode = savedShare_;
        setDataDirectory(savedDir_.c_str());
    }
    // Loads the scene file at a manager entry through the given delegate, then clears the delegate
    // so the scene keeps no pointer to the test's local object; a failed load yields a null
    // reference that callers assert on.
    VelRef<VelScene3D> load(uint32_t index, VelScene3DDelegate* delegate)
    {
        VelScene3D* scene = nullptr;
        const std::string path = VelResourceManager::pathOf(manager_.entry(index));
        EXPECT_EQ(VelScene3D::createFromFile(path.c_str(), &scene, delegate), 0) << path;
        if (scene)
            scene->setDelegate(nullptr);
        return VelRef<VelScene3D>::adopt(scene);
    }
    // Besides the count, each reported line becomes its own failure, so the log names every lookup
    // that missed.
    static void expectNoMisses(const SetupReport& report)
    {
        EXPECT_EQ(report.misses(), 0u);
        for (const std::string& line : report.reported())
            ADD_FAILURE() << line;
    }

    VelResourceManager manager_;
    VelResourceManager* savedManager_ = nullptr;
    std::string savedDir_;
    uint8_t savedShare_ = 0;
};

TEST_F(GeneratedSetup, TitleFirstScene)
{
    TitleScene1Delegate delegate;
    // Entry numbers are positions in the generated resource list and must match its order.
    auto scene = load(9, &delegate);
    ASSERT_TRUE(scene);
    SetupReport report("title");
    TitleSetup::setupScene1(scene.get(), report);
    expectNoMisses(report);
    // Tags 500 to 504 are five butterflies; each needs a mesh, a child tagged 11 and flags equal
    // to 2.
    for (int32_t tag = 500; tag <= 504; ++tag) {
        auto* b = dynamic_cast<ButterflyObject3D*>(scene->objectByTag(tag));
        ASSERT_NE(b, nullptr) << tag;
        EXPECT_NE(b->mesh(), nullptr);
        EXPECT_NE(b->childByTag(11), nullptr);
        EXPECT_EQ(b->butterflyFlags(), 2);
    }
    int outlined = 0;
    for (VelObject3D* o : scene->objects())
        if (o->tag() == 777) {
            ++outlined;
            EXPECT_EQ(o->mesh()->childCount(), 4u) << o->name();
        }
    EXPECT_GE(outlined, 2);
    // No object may keep a name ending in "_outline"; the size check keeps compare inside the
    // string.
    for (VelObject3D* o : scene->objects()) {
        const std::string name = o->name() ? o->name() : "";
        EXPECT_FALSE(name.size() >= 8 && name.compare(name.size() - 8, 8, "_outline") == 0) << name;
    }
    EXPECT_TRUE(scene->objectByName("hand_left")->isDepthTestDisabled());
}

TEST_F(GeneratedSetup, TitleSecondScene)
{
    TitleScene2Delegate delegate;
    auto scene = load(10, &delegate);
    ASSERT_TRUE(scene);
    SetupReport report("title");
    TitleSetup::setupScene2(scene.get(), report);
    expectNoMisses(report);
    int rows = 0;
    for (VelObject3D* o : scene->objects())
        if (auto* b = dynamic_cast<ButterflyObject3D*>(o)) {
            ++rows;
            EXPECT_EQ(b->tag(), 710);
            ASSERT_NE(b->flapBlock(), nullptr);
            EXPECT_EQ(b->flapBlock()->propertyCode, 22);
            // fromValue must lie in 73..76 and toValue mirror it, e.g. 75 gives -75.
            EXPECT_TRUE(b->flapBlock()->fromValue >= 73 && b->flapBlock()->fromValue < 77);
            EXPECT_EQ(b->flapBlock()->toValue, -b->flapBlock()->fromValue);
        }
    // Exactly 39 butterflies, all tagged 710, each with a flap block on property 22.
    EXPECT_EQ(rows, 39);
    for (int32_t tag = 71; tag <= 73; ++tag)
        EXPECT_NE(scene->objectByTag(tag), nullptr) << tag;
}

TEST_F(GeneratedSetup, Highways)
{
    HighwaysSceneDelegate delegate;
    auto scene = load(28, &delegate);
    ASSERT_TRUE(scene);
    // Each prepared resource is adopted, so the reference owns what getPrepared returns;
    // dynamic_cast passes null to the set-up where an entry has another type.
    auto get = [this](uint32_t i) { return VelRef<VelObject>::adopt(manager_.getPrepared(i)); };
    auto body = get(24), left = get(25), right = get(26), flare = get(29);
    SetupReport report("highways");
    HighwaysSetup::setupScene(scene.get(), report, dynamic_cast<VelMesh*>(body.get()),
                              dynamic_cast<VelMesh*>(left.get()), dynamic_cast<VelMesh*>(right.get()),
                              dynamic_cast<VelTexture*>(flare.get()));
    expectNoMisses(report);
    int cars = 0;
    for (VelObject3D* o : scene->objects())
        if (o->tag() == 444) {
            ++cars;
            // Every car, tagged 444, has exactly four children, the first two tagged 445 and 446
            // in that order.
            ASSERT_EQ(o->childCount(), 4u);
            EXPECT_EQ(o->childAt(0)->tag(), 445);
            EXPECT_EQ(o->childAt(1)->tag(), 446);
        }
    EXPECT_GE(cars, 2);
    for (int32_t tag : {481, 482}) {
        VelObject3D* row = scene->objectByTag(tag);
        ASSERT_NE(row, nullptr);
        auto* billboard = dynamic_cast<HighwaysBillboardMesh*>(row->mesh());
        ASSERT_NE(billboard, nullptr);
        // Both billboard rows need a billboard mesh with at least one light.
        EXPECT_GT(billboard->lightCount(), 0u);
    }
    for (int32_t tag : {420, 421})
        EXPECT_NE(dynamic_cast<ButterflyObject3D*>(scene->objectByTag(tag)), nullptr) << tag;
    EXPECT_NE(scene->objectByTag(443), nullptr);
    // The set-up must leave no object named "backdrop_hole" in the scene.
    EXPECT_EQ(scene->objectByName("backdrop_hole"), nullptr);
}

}  // namespace

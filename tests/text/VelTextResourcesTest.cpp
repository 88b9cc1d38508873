/*
 * Tests the font, font description and font set resource handlers through a resource manager over
 * a temporary data directory. SetUp copies the paged font fixture, writes a one-font set file and
 * writes a resource list of 36 entries. The first six entries name those files or the name
 * "absent", which has no file, and the indexes passed to manager.get match those entries. The
 * fixture changes the global texture share mode for each test, and TearDown puts the saved value
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/VelRef.h"
#include "graphics/VelGraphicsResources.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelResourceManager.h"
#include "support/ResourceTestSupport.h"
#include "text/VelFont.h"
#include "text/VelFontInfo.h"
#include "text/VelFontInfoSet.h"
#include "text/VelTextResources.h"

namespace {

// The real text handlers over a temporary data directory holding the
// paged font fixture.
class TextResourcesTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        registerTextResourceTypes();
        // Set to shareable for these tests; savedShareMode already holds the earlier value because
        // it was captured when the fixture was built.
        defaultTextureShareMode = VelShareShareable;
        const std::string fonts = data.root() + "data/fonts/";
        std::filesystem::create_directories(fonts);
        for (const char* file : {"paged.vft", "paged.tga"})
            std::filesystem::copy_file(std::string(VEL_FIXTURES_DIR) + "/fonts/" + file, fonts + file);
        data.write("fonts/set.vfs", R"({"font_set_name": "Set", "font_file_names": ["paged"]})");

        // namedEntries fills all 36 slots. The first six are then replaced, three pointing at the
        // fixture files and three at the name "absent".
        std::vector<std::string> entries = veltest::namedEntries(36);
        entries[0] = R"({"file_name": "paged", "type": "font"})";
        entries[1] = R"({"file_name": "paged.vft", "type": "font_info"})";
        entries[2] = R"({"file_name": "set", "type": "font_info_set"})";
        entries[3] = R"({"file_name": "absent", "type": "font_info_set"})";
        entries[4] = R"({"file_name": "absent", "type": "font"})";
        entries[5] = R"({"file_name": "absent.vft", "type": "font_info"})";
        data.writeList(veltest::resourceListText(entries));
        ASSERT_EQ(manager.loadResourceList(), 0);
    }
    void TearDown() override { defaultTextureShareMode = savedShareMode; }

    template <typename T>
    VelRef<T> take(VelObject* o)
    {
        // dynamic_cast gives null when the object has another type, so a wrong type shows up as a
        // failed ASSERT_TRUE rather than a bad cast.
        return VelRef<T>::adopt(dynamic_cast<T*>(o));
    }

    // Initialised when the fixture is built, before SetUp changes the global, so TearDown restores
    // the mode that was in force before the test.
    const uint8_t savedShareMode = defaultTextureShareMode;
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    VelResourceManager manager;
};

TEST_F(TextResourcesTest, FontIsSharedAndItsPageUploadedByPrepare)
{
    VelRef<VelFont> font = take<VelFont>(manager.get(0));
    ASSERT_TRUE(font);
    ASSERT_NE(font->texture(), nullptr);
    // After loading, the page texture has no GL name yet; the prepare call below uploads it and
    // gives it a nonzero name.
    EXPECT_EQ(font->texture()->glName(), 0u);
    VelFont* same = nullptr;
    // Acquiring the same file by its full path returns 1 and the very object the manager loaded,
    // which shows that fonts are shared. The extra reference is released below.
    EXPECT_EQ(VelFont::acquire((data.root() + "data/fonts/paged.vft").c_str(), &same), 1);
    EXPECT_EQ(same, font.get());
    velRelease(same);

    EXPECT_EQ(manager.prepare(0, manager.entry(0)), 0);
    EXPECT_NE(font->texture()->glName(), 0u);
    EXPECT_EQ(prepareFont(nullptr), -1);

    // With the entry marked unprepared and typed as a font description, prepare succeeds without
    // touching the font.
    manager.entry(0)->setPrepared(false);
    manager.entry(0)->setType(VelResourceTypeFontInfo);
    EXPECT_EQ(manager.prepare(0, manager.entry(0)), 0) << "font descriptions need no preparing";
    manager.entry(0)->setPrepared(false);
    manager.entry(0)->setType(VelResourceTypeFont);
    VelRef<VelFontInfo> info = take<VelFontInfo>(manager.get(1));
    ASSERT_TRUE(info);
    // Entry 1 holds a font description, so once its entry is typed as a font, prepare must refuse
    // it with -1.
    manager.entry(1)->setType(VelResourceTypeFont);
    EXPECT_EQ(manager.prepare(1, manager.entry(1)), -1) << "a description is not a font";
}

TEST_F(TextResourcesTest, DescriptionsAndSets)
{
    VelRef<VelFontInfo> info = take<VelFontInfo>(manager.get(1));
    ASSERT_TRUE(info);
    EXPECT_EQ(*info->name(), "Paged");
    EXPECT_EQ(info->height(), 8);

    VelRef<VelFontInfoSet> set = take<VelFontInfoSet>(manager.get(2));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->count(), 1u);

    VelRef<VelFontInfoSet> empty = take<VelFontInfoSet>(manager.get(3));
    ASSERT_TRUE(empty) << "a font set file that fails still gives its set";
    EXPECT_EQ(empty->count(), 0u);

    // Missing font and description files give no object at all, unlike the missing set file.
    EXPECT_EQ(manager.get(4), nullptr);
    EXPECT_EQ(manager.get(5), nullptr);
}

}  // namespace

/*
 * Checks that, once the animation resource types are registered, a listed time line entry loads
 * its .vtl file from a temporary data directory, and that a listed name with no file still gives a
 * time line. Two of the 36 generated list entries are replaced with time line entries before the
 * list is written and loaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelAnimResources.h"
#include "anim/VelTimeLine.h"
#include "core/VelRef.h"
#include "io/VelResourceManager.h"
#include "support/ResourceTestSupport.h"

namespace {

TEST(AnimResources, TimeLinesLoadAndAMissingFileGivesAnEmptyOne)
{
    veltest::SavedResourceHandlers savedHandlers;
    veltest::TempDataDirectory data;
    registerAnimResourceTypes();
    data.write("others/parts.vtl", R"({"time_points": [{"time": 1500, "tag": 3}, {"time": 4000, "tag": 7}]})");
    std::vector<std::string> entries = veltest::namedEntries(36);
    entries[0] = R"({"file_name": "parts", "type": "time_line"})";
    entries[1] = R"({"file_name": "absent", "type": "time_line"})";
    data.writeList(veltest::resourceListText(entries));
    VelResourceManager manager;
    ASSERT_EQ(manager.loadResourceList(), 0);

    // Entry 0 holds the two time points written above, and after getPrepared the entry reports
    // itself prepared.
    VelRef<VelTimeLine> read = VelRef<VelTimeLine>::adopt(dynamic_cast<VelTimeLine*>(manager.getPrepared(0)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pointCount(), 2u);
    EXPECT_TRUE(manager.entry(0)->isPrepared());

    // No file named "absent" is written, yet get still returns a time line, one with no points.
    VelRef<VelTimeLine> empty = VelRef<VelTimeLine>::adopt(dynamic_cast<VelTimeLine*>(manager.get(1)));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pointCount(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/SetupReport.h"
#include "scene/VelScene3D.h"

namespace {

// A part finds its butterflies by name: a plain object under that name
// (the scene loaded without the part's delegate) is a defect, not a crash.
TEST(SetupReport, ButterflyLookupTellsAbsentFromPlain)
{
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    auto butterfly = VelRef<ButterflyObject3D>::adopt(new ButterflyObject3D(3));
    butterfly->setName("butterfly_1");
    scene->addObject(butterfly.get());
    auto plain = VelRef<VelObject3D>::adopt(new VelObject3D);
    plain->setName("butterfly_2");
    scene->addObject(plain.get());

    SetupReport report("test");
    EXPECT_EQ(report.butterfly(scene.get(), "butterfly_1"), butterfly.get());
    EXPECT_EQ(report.misses(), 0u);
    for (int round = 0; round < 2; ++round) {  // a repeat is reported once
        EXPECT_EQ(report.butterfly(scene.get(), "butterfly_2"), nullptr);
        EXPECT_EQ(report.butterfly(scene.get(), "butterfly_3"), nullptr);
        EXPECT_EQ(report.butterfly(nullptr, "butterfly_1"), nullptr);
    }
    const std::set<std::string> expected = {"object \"butterfly_2\" is no butterfly", "no object \"butterfly_3\"",
                                            "no object \"butterfly_1\""};
    EXPECT_EQ(report.reported(), expected);
}

}  // namespace

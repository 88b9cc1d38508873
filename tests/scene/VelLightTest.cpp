/*
 * Checks a directional light's defaults and its change flag, then checks that a lighting manager
 * holds a reference to each light added, clears the light's flag on update and gives its
 * references back when destroyed. Light state is read only through the accessors and flag queries
 * the tests call.
 */
#include <gtest/gtest.h>

#include "core/VelRef.h"
#include "graphics/VelLight.h"
#include "math/VelColorFloat.h"
#include "scene/VelLightDirectional.h"
#include "scene/VelLightingManager.h"

namespace {

TEST(VelLightDirectionalTest, StartsPointingUpWithoutColourOrChange)
{
    VelLightDirectional light;
    ASSERT_NE(light.direction(), nullptr);
    EXPECT_TRUE(light.direction()->equals(VelPoint3F(0, 1, 0)));
    EXPECT_EQ(light.color(), nullptr);
    EXPECT_EQ(light.ambient(), 0.0f);
    EXPECT_TRUE(light.hasAllFlags(VelLight::FlagDirectional));
    EXPECT_FALSE(light.hasAnyFlag(VelLight::FlagChanged));

    // Setting the ambient to the value it already has leaves the change flag clear, while
    // setColor(nullptr) sets the flag even though the colour was already null; update then clears
    // it.
    light.setAmbient(0.0f);  // the present value
    EXPECT_FALSE(light.hasAnyFlag(VelLight::FlagChanged));
    light.setColor(nullptr);
    EXPECT_TRUE(light.hasAnyFlag(VelLight::FlagChanged));
    light.update(nullptr, 0.1);
    EXPECT_FALSE(light.hasAnyFlag(VelLight::FlagChanged));

    const VelColor3F orange(1.0f, 0.5f, 0.0f);
    light.setColor(&orange);
    ASSERT_NE(light.color(), nullptr);
    EXPECT_EQ(light.color()->green(), 0.5f);
    // A null direction is not applied, so the default up vector remains.
    light.setDirection(nullptr);  // ignored
    EXPECT_TRUE(light.direction()->equals(VelPoint3F(0, 1, 0)));
}

TEST(VelLightingManagerTest, RetainsUpdatesAndReleasesItsLights)
{
    auto light = VelRef<VelLightDirectional>::adopt(new VelLightDirectional);
    {
        auto manager = VelRef<VelLightingManager>::adopt(new VelLightingManager);
        EXPECT_EQ(manager->lightAt(0), nullptr);
        // A null light is not counted: lightCount is 1 after the next add.
        manager->addLight(nullptr);
        manager->addLight(light.get());
        // Two references: the test's VelRef and the manager's.
        EXPECT_EQ(light->retainCount(), 2);
        EXPECT_EQ(manager->lightCount(), 1u);
        EXPECT_EQ(manager->lightAt(0), light.get());
        EXPECT_EQ(manager->lightAt(1), nullptr);
        light->setAmbient(0.3f);
        // update returns 1 here, with one light whose ambient has just changed.
        EXPECT_EQ(manager->update(nullptr, 0.1), 1);
        EXPECT_FALSE(light->hasAnyFlag(VelLight::FlagChanged));
    }
    // Leaving the block destroys the manager, which releases its reference to the light.
    EXPECT_EQ(light->retainCount(), 1);
}

}  // namespace

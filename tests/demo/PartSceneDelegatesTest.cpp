/*
 * Checks, name by name, that the tunnel and credits scene delegates either swap an object added to
 * a scene for their own object type or leave it alone, as each case expects. loadThrough adds a
 * plain object carrying a name and a position through the delegate, then takes back whatever
 * object the scene ended up holding. The test asserts the object's type, its name, its tag, its z
 * position and a retain count of one, so any replacement must copy the original's state and leave
 * the scene as its only owner.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/VelRef.h"
#include "demo/CrashTunnelObject3D.h"
#include "demo/CrashTunnelSceneDelegate.h"
#include "demo/CreditsRadialObject3D.h"
#include "demo/CreditsSceneDelegate.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// Loads one object named so through the delegate, as the scene reader does.
VelObject3D* loadThrough(VelScene3D* scene, VelScene3DDelegate* delegate, const char* name)
{
    // The delegate is set only for this one add and cleared afterwards. The result is read back
    // from the scene because the delegate may have stored a different object from the one added.
    scene->setDelegate(delegate);
    auto object = VelRef<VelObject3D>::adopt(new VelObject3D);
    object->setName(name);
    object->setPositionXYZ(1, 2, 3);
    scene->addObject(object.get());
    scene->setDelegate(nullptr);
    return scene->objectAt(scene->objectCount() - 1);
}

TEST(PartSceneDelegates, ReplaceTheirObjectsKeepingNameAndState)
{
    CrashTunnelSceneDelegate tunnel;
    CreditsSceneDelegate credits;
    struct Case {
        VelScene3DDelegate* delegate;
        const char* name;
        bool replaced;
        int32_t tag;
    };
    // Replacement and tag vary independently: "radial_object_1" is replaced with tag 301, while
    // "role_background" is kept but still tagged 304.
    const Case cases[] = {
        {&tunnel, "tunnel_object", true, 0},          {&tunnel, "tunnel_object_2", false, 0},
        {&tunnel, "circle.0", false, 0},              {&credits, "radial_object_1", true, 301},
        {&credits, "radial_object_3", true, 303},     {&credits, "radial_object_4", false, 0},
        {&credits, "role_background", false, 304},    {&credits, "role_1", false, 305},
        {&credits, "role_2", false, 306},             {&credits, "role_3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
        VelObject3D* object = loadThrough(scene.get(), c.delegate, c.name);
        const bool special = c.delegate == &tunnel ? dynamic_cast<CrashTunnelObject3D*>(object) != nullptr
                                                   : dynamic_cast<CreditsRadialObject3D*>(object) != nullptr;
        EXPECT_EQ(special, c.replaced);
        EXPECT_EQ(std::string(object->name()), c.name);
        EXPECT_EQ(object->tag(), c.tag);
        EXPECT_EQ(object->positionZ(), 3.0f);
        // The local VelRef in loadThrough has already released its reference, so a count of one
        // means the scene holds the only reference.
        EXPECT_EQ(object->retainCount(), 1);
    }
    // Both delegates return null for a null camera.
    EXPECT_EQ(tunnel.cameraCreated(nullptr), nullptr);
    EXPECT_EQ(credits.cameraCreated(nullptr), nullptr);
}

}  // namespace

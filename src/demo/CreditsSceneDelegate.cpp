/*
 * Prepares the credits scene's objects as they load. The three radial objects are replaced by
 * cloud objects and tagged 301 to 303 in name order, which is the order setupScene uses to pick
 * their recipes. The background and the two role objects are only tagged, 304 to 306, and kept.
 */
#include "demo/CreditsSceneDelegate.h"

#include <cstring>
#include <new>

#include "demo/Credits.h"
#include "demo/CreditsRadialObject3D.h"

VelCamera3D* CreditsSceneDelegate::cameraCreated(VelCamera3D*)
{
    return nullptr;
}

VelObject3D* CreditsSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name)
        return nullptr;
    static constexpr const char* kRadial[3] = {"radial_object_1", "radial_object_2", "radial_object_3"};
    for (int32_t i = 0; i < 3; ++i) {
        if (std::strcmp(name, kRadial[i]) != 0)
            continue;
        auto* cloud = new (std::nothrow) CreditsRadialObject3D;
        if (cloud) {
            object->copyTo(0, 1, 0, cloud);
            cloud->setName(name);
            // A failed allocation returns null, as for objects that are not replaced.
            cloud->setTag(Credits::TagFirstRadialObject + i);
        }
        return cloud;
    }
    static constexpr const char* kRoles[3] = {"role_background", "role_1", "role_2"};
    for (int32_t i = 0; i < 3; ++i)
        if (std::strcmp(name, kRoles[i]) == 0)
            object->setTag(Credits::TagRoleBackground + i);
    return nullptr;
}

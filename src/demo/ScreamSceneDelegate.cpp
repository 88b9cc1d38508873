/*
 * Replaces the scene file's object named exactly "butterfly_1" with a butterfly that starts on
 * show and stops on hide. Returning null keeps every other object as read.
 */
#include "demo/ScreamSceneDelegate.h"

#include <cstring>

#include "demo/ButterflyObject3D.h"

VelObject3D* ScreamSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name || std::strcmp(name, "butterfly_1") != 0)
        return nullptr;
    return ButterflyObject3D::createReplacing(object,
                                              ButterflyObject3D::FlagStartOnShow | ButterflyObject3D::FlagStopOnHide);
}

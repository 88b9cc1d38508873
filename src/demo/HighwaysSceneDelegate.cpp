/*
 * Swaps every created object whose name begins with "butterfly_" for a ButterflyObject3D that
 * starts on show and stops on hide; any other object, or one without a name, answers null.
 */
#include "demo/HighwaysSceneDelegate.h"

#include <cstring>

#include "demo/ButterflyObject3D.h"

VelObject3D* HighwaysSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name || std::strncmp(name, "butterfly_", sizeof("butterfly_") - 1) != 0)
        return nullptr;
    return ButterflyObject3D::createReplacing(object,
                                              ButterflyObject3D::FlagStartOnShow | ButterflyObject3D::FlagStopOnHide);
}

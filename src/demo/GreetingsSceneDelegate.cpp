/*
 * Swaps any loaded object whose name begins with "butterfly_" for a butterfly; any other object
 * returns nullptr.
 */
#include "demo/GreetingsSceneDelegate.h"

#include <cstring>

#include "demo/ButterflyObject3D.h"

VelObject3D* GreetingsSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name || std::strncmp(name, "butterfly_", sizeof("butterfly_") - 1) != 0)
        return nullptr;
    return ButterflyObject3D::createReplacing(object, 0);
}

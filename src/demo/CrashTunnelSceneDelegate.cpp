/*
 * Replaces two kinds of loaded objects by name: the two butterflies become butterfly objects that
 * start when shown and stop when hidden, and "tunnel_object" becomes a CrashTunnelObject3D.
 */
#include "demo/CrashTunnelSceneDelegate.h"

#include <cstring>
#include <new>

#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnelObject3D.h"

VelCamera3D* CrashTunnelSceneDelegate::cameraCreated(VelCamera3D*)
{
    // Null for every camera.
    return nullptr;
}

VelObject3D* CrashTunnelSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name)
        return nullptr;
    if (std::strcmp(name, "butterfly_1") == 0 || std::strcmp(name, "butterfly_2") == 0)
        return ButterflyObject3D::createReplacing(object, ButterflyObject3D::FlagStartOnShow |
                                                              ButterflyObject3D::FlagStopOnHide);
    if (std::strcmp(name, "tunnel_object") != 0)
        return nullptr;
    // On allocation failure null is returned, as for names that are not replaced; otherwise the
    // new object takes the loaded object's data and its name.
    auto* tunnel = new (std::nothrow) CrashTunnelObject3D;
    if (tunnel) {
        object->copyTo(0, 1, 0, tunnel);
        tunnel->setName(name);
    }
    return tunnel;
}

#include "demo/CrashTunnelSceneDelegate.h"

#include <cstring>
#include <new>

#include "demo/CrashTunnelObject3D.h"

VelCamera3D* CrashTunnelSceneDelegate::cameraCreated(VelCamera3D*)
{
    return nullptr;
}

VelObject3D* CrashTunnelSceneDelegate::objectCreated(VelObject3D* object)
{
    const char* name = object ? object->name() : nullptr;
    if (!name || std::strcmp(name, "tunnel_object") != 0)
        return nullptr;
    auto* tunnel = new (std::nothrow) CrashTunnelObject3D;
    if (tunnel) {
        object->copyTo(0, 1, 0, tunnel);
        tunnel->setName(name);
    }
    return tunnel;
}

#include "demo/CrashTunnelObject3D.h"

#include "demo/CrashTunnelMesh.h"
#include "demo/DemoWarnings.h"
#include "scene/VelCamera.h"

int CrashTunnelObject3D::updateWithParent(VelObject* sender, VelLightingManager* lights,
                                          VelObjectRenderingManager* queue, float dt)
{
    auto* tunnel = dynamic_cast<CrashTunnelMesh*>(mesh());
    if (!tunnel)
        demoWarn("tunnel", "the tunnel object has no tunnel mesh");
    else if (VelCamera* camera = VelCamera::current())
        tunnel->setVisibleRange(-camera->positionZ(), kVisibleLength);
    return VelObject3D::updateWithParent(sender, lights, queue, dt);
}

/*
 * Before each update, narrows the tunnel mesh's drawn triangles to the camera's stretch, then runs
 * the base update; if the mesh is not a tunnel mesh, it reports that and does nothing else.
 */
#include "demo/CrashTunnelObject3D.h"

#include "demo/CrashTunnelMesh.h"
#include "demo/CrashTunnel.h"
#include "demo/SetupReport.h"
#include "scene/VelCamera.h"

int CrashTunnelObject3D::updateWithParent(VelObject* sender, VelLightingManager* lights,
                                          VelObjectRenderingManager* queue, float dt)
{
    auto* tunnel = dynamic_cast<CrashTunnelMesh*>(mesh());
    if (!tunnel)
        CrashTunnel::report().miss("the tunnel object has no tunnel mesh");
    else if (VelCamera* camera = VelCamera::current())
        tunnel->setVisibleRange(-camera->positionZ(), kVisibleLength);
    return VelObject3D::updateWithParent(sender, lights, queue, dt);
}

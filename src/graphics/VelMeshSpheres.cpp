/*
 * Asks the mesh only for the spheres the pair wants, creating them on demand, and passes them with
 * transform and scale to the pair's update; a null mesh passes two nulls.
 */
#include "graphics/VelMeshSpheres.h"

#include "graphics/VelMesh.h"
#include "math/VelCollisionSpheres.h"

void updateCollisionSpheres(VelCollisionSpheres* spheres, VelMesh* mesh, const VelGLMatrix4x4* transform,
                            float scale)
{
    if (!spheres)
        return;
    const VelSphereF* collision = mesh && spheres->wantsCollisionSphere() ? mesh->collisionSphere(true) : nullptr;
    const VelSphereF* bounding = mesh && spheres->wantsBoundingSphere() ? mesh->boundingSphere(true) : nullptr;
    spheres->update(collision, bounding, transform, scale);
}

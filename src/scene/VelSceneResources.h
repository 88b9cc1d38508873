// The resource types of the scene layer (scenes and particle pools):
// their loaders and prepare steps for the resource manager.
#pragma once

#include <cstdint>

class VelObject3D;
class VelParticlesPool;
class VelScene3D;

// Fills the resource manager's scene and particles rows.
void registerSceneResourceTypes();

// Each uploads what is not on GL yet: -1 for null, else 0.
// The textures of the object's mesh, then its children's, recursively.
int32_t prepareObject3D(VelObject3D* object);
// prepareObject3D for every object of the scene.
int32_t prepareScene(VelScene3D* scene);
// The pool's texture, when it has one.
int32_t prepareParticlesPool(VelParticlesPool* pool);

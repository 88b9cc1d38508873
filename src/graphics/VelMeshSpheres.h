// The world-space sphere pair of a 3-D object taken from its mesh: the
// mesh's collision and bounding spheres (computed on first request) moved
// by the object's transform. Lives here because the pair's own class sits
// below the meshes.
#pragma once

class VelCollisionSpheres;
class VelGLMatrix4x4;
class VelMesh;

// Requests only the spheres the pair wants; a null mesh has none.
void updateCollisionSpheres(VelCollisionSpheres* spheres, VelMesh* mesh, const VelGLMatrix4x4* transform,
                            float scale);

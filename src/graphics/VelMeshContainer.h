// The process-wide mesh container: every living mesh in construction
// order, without references. Meshes loaded from files are found by the
// djb2 hash of their path; share-mode bits 1 (shareable meshes), 2
// (non-shareable ones), 3 (any), 0 (none) say which may be handed out.
#pragma once

#include <cstdint>
#include <vector>

class VelMesh;
struct VelMeshShape;

const std::vector<VelMesh*>& meshContainer();
// Called by VelMesh's constructor and destructor.
void registerMesh(VelMesh* mesh);
void unregisterMesh(VelMesh* mesh);

// How meshes read from files are shared: share mode 1 and shareable flags
// by default; 0 gives private meshes that nothing else shares, for work
// that must leave the loaded ones as they are.
extern uint8_t fileMeshShareMode;
// The mesh flags that go with fileMeshShareMode.
uint8_t fileMeshFlags();

// The first mesh with the hash that the share mode admits; null for hash
// 0. No reference is added.
VelMesh* findMesh(uint32_t hash, uint8_t shareMode);
// The first shape with the name hash among the meshes the share mode admits.
VelMeshShape* findMeshShape(uint32_t hash, uint8_t shareMode);
// The debug listing on standard output.
void printMeshes();

/*
 * Keeps the process-wide list of living meshes and searches it by path hash or by shape-name hash.
 * Lookups walk the list in registration order and return the first mesh or shape whose hash
 * matches and whose shareability the share mode's low two bits admit. Nothing is retained here, so
 * a caller that keeps a result must retain it. fileMeshShareMode and fileMeshFlags pair the share
 * mode with the flag that new file meshes get.
 */
#include "graphics/VelMeshContainer.h"

#include <algorithm>
#include <cstdio>

#include "graphics/VelMesh.h"

namespace {

// Never destroyed, so meshes released during static teardown still find it.
std::vector<VelMesh*>& container()
{
    // The static pointer is set up on the first call, so registration from other static
    // constructors still finds a list.
    static auto* list = new std::vector<VelMesh*>;
    return *list;
}

bool admits(const VelMesh* mesh, uint8_t shareMode)
{
    // Only the low two bits count: mode 5 (binary 101) acts as 1 and admits only shareable meshes,
    // and mode 4 acts as 0 and admits none.
    switch (shareMode & 3) {
    case 3: return true;
    case 1: return mesh->isShareable();
    case 2: return !mesh->isShareable();
    default: return false;
    }
}

}  // namespace

uint8_t fileMeshShareMode = 1;

uint8_t fileMeshFlags()
{
    // Any nonzero mode, not just 1, yields the shareable flag.
    return fileMeshShareMode ? VelMesh::FlagShareable : 0;
}

const std::vector<VelMesh*>& meshContainer()
{
    return container();
}

void registerMesh(VelMesh* mesh)
{
    container().push_back(mesh);
}

void unregisterMesh(VelMesh* mesh)
{
    std::vector<VelMesh*>& list = container();
    // Removes only the first entry for the pointer; a pointer that is not in the list is ignored.
    auto it = std::find(list.begin(), list.end(), mesh);
    if (it != list.end())
        list.erase(it);
}

VelMesh* findMesh(uint32_t hash, uint8_t shareMode)
{
    // Hash 0 is refused outright, so meshes whose hash was never set are never handed out.
    if (hash == 0)
        return nullptr;
    for (VelMesh* mesh : container()) {
        if (mesh && mesh->hash() == hash && admits(mesh, shareMode))
            return mesh;
    }
    return nullptr;
}

VelMeshShape* findMeshShape(uint32_t hash, uint8_t shareMode)
{
    if (hash == 0)
        return nullptr;
    for (VelMesh* mesh : container()) {
        if (!mesh || !admits(mesh, shareMode))
            continue;
        // Checks each admitted mesh's shapes in list order; the first mesh that owns a shape with
        // this hash wins.
        if (VelMeshShape* shape = mesh->shapeByHash(hash))
            return shape;
    }
    return nullptr;
}

void printMeshes()
{
    std::printf("---------------- VelMesh Container ----------------\n");
    int i = 0;
    for (const VelMesh* mesh : container()) {
        // Null entries still take an index, so the numbering matches positions in the container.
        if (!mesh) {
            std::printf("%d: ptr=NULL\n", i++);
            continue;
        }
        std::printf("%d: ptr=%p, refs=%d, name=%s, hash=%ud\n", i++, static_cast<const void*>(mesh),
                    mesh->retainCount(), mesh->name() ? mesh->name()->c_str() : "NULL", mesh->hash());
    }
    std::printf("---------------------------------------------------\n");
}

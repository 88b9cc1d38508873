/*
 * Registers loader and prepare callbacks for scene and particle-pool resources with the resource
 * manager, and uploads the textures of loaded objects. Each prepare callback recovers the concrete
 * type with dynamic_cast and passes it to prepareScene or prepareParticlesPool, which return -1
 * for a null or mismatched object and 0 otherwise. prepareScene reaches every mesh by recursing
 * through prepareObject3D.
 */
#include "scene/VelSceneResources.h"

#include <new>

#include "graphics/VelGraphicsResources.h"
#include "io/VelResourceManager.h"
#include "scene/VelObject3D.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelScene3D.h"

namespace {

VelObject* loadScene(const char* path, VelResourceEntry*, VelScene3DDelegate* delegate)
{
    // Starts as null so a createFromFile that leaves the out-pointer unset makes the loader return
    // null.
    VelScene3D* scene = nullptr;
    VelScene3D::createFromFile(path, &scene, delegate);
    return scene;
}

// A file that fails to load still gives its empty pool.
VelObject* loadParticles(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelParticlesPool* pool = new (std::nothrow) VelParticlesPool();
    if (pool)
        pool->loadFile(path);
    return pool;
}

int32_t prepareSceneObject(VelObject* object)
{
    // An object of another type gives -1 instead of a bad cast.
    VelScene3D* scene = dynamic_cast<VelScene3D*>(object);
    return scene ? prepareScene(scene) : -1;
}

int32_t preparePoolObject(VelObject* object)
{
    VelParticlesPool* pool = dynamic_cast<VelParticlesPool*>(object);
    return pool ? prepareParticlesPool(pool) : -1;
}

}  // namespace

void registerSceneResourceTypes()
{
    VelResourceManager::setHandler(VelResourceTypeScene, {loadScene, prepareSceneObject});
    VelResourceManager::setHandler(VelResourceTypeParticles, {loadParticles, preparePoolObject});
}

int32_t prepareObject3D(VelObject3D* object)
{
    if (!object)
        return -1;
    if (VelMesh* mesh = object->mesh())
        prepareMeshTextures(mesh);
    // Results of child calls are ignored; a null child only skips its own branch.
    if (const std::vector<VelObject3D*>* children = object->children()) {
        for (VelObject3D* child : *children)
            prepareObject3D(child);
    }
    return 0;
}

int32_t prepareScene(VelScene3D* scene)
{
    if (!scene)
        return -1;
    for (VelObject3D* object : scene->objects())
        prepareObject3D(object);
    return 0;
}

int32_t prepareParticlesPool(VelParticlesPool* pool)
{
    if (!pool)
        return -1;
    if (VelTexture* texture = pool->texture())
        prepareTexture(texture);
    return 0;
}

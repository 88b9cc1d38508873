/*
 * Reports a part's failed lookups once each. Every helper asks the scene or the shared resource
 * manager, and on a null result builds a text. miss prints that text to stderr under the part's
 * name the first time only, while quietMiss just records it. Deduplication rests on the reported_
 * set, so misses() counts distinct texts. Strict mode is one flag shared by all reports and only
 * decides whether looked-up names are kept; clear empties one report's records.
 */
#include "demo/SetupReport.h"

#include <cstdio>

#include "app/VelUpdater.h"
#include "demo/ButterflyObject3D.h"
#include "demo/DataFileWarnings.h"
#include "graphics/VelMesh.h"
#include "io/VelResourceManager.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"
#include "scene/VelScene3DAction.h"

namespace {

// Shared by every SetupReport. Names looked up before it is set are not kept.
bool strictMode = false;

std::string quoted(const char* name)
{
    // A null name still yields a pair of quotes, so the texts keep their shape.
    return std::string("\"") + (name ? name : "") + "\"";
}

}  // namespace

SetupReport::SetupReport(const char* part) : part_(part ? part : "")
{
}

void SetupReport::setStrict(bool strict)
{
    strictMode = strict;
}

bool SetupReport::isStrict()
{
    return strictMode;
}

void SetupReport::lookedUp(const char* name)
{
    // A null name is not recorded, while tags always are in strict mode.
    if (strictMode && name)
        names_.emplace_back(name);
}

void SetupReport::lookedUp(int32_t tag)
{
    if (strictMode)
        names_.push_back("#" + std::to_string(tag));
}

void SetupReport::miss(const std::string& what)
{
    // insert's second is false for a text seen before, so a second "no object \"sky\"" from the
    // same report prints nothing.
    if (!reported_.insert(what).second)
        return;
    std::fprintf(stderr, "wingdrift: %s: %s\n", part_.c_str(), what.c_str());
}

void SetupReport::quietMiss(const std::string& what)
{
    reported_.insert(what);
}

void SetupReport::sceneMiss(const VelScene3D* scene, const std::string& what)
{
    // A null scene was reported where it was fetched, so this lookup's miss is only recorded.
    if (scene)
        miss(what);
    else
        quietMiss(what);
}

VelObject* SetupReport::preparedResource(uint32_t index)
{
    VelResourceManager* manager = VelResourceManager::shared();
    // The caller owns the returned reference: resource<T> adopts it on a match and releases it
    // otherwise.
    return manager ? manager->getPrepared(index) : nullptr;
}

bool SetupReport::resourceFileTold(uint32_t index)
{
    VelResourceManager* manager = VelResourceManager::shared();
    // True when DataFileWarnings already named the entry's file, so resource<T> records its miss
    // quietly.
    return manager && DataFileWarnings::told(VelResourceManager::pathOf(manager->entry(index)));
}

void SetupReport::clear()
{
    reported_.clear();
    names_.clear();
    meshlessTold_ = false;
}

VelObject3D* SetupReport::optionalObject(const VelScene3D* scene, const char* name)
{
    lookedUp(name);
    // The name is recorded even when the scene is null.
    return scene && name ? scene->objectByName(name) : nullptr;
}

VelObject3D* SetupReport::object(const VelScene3D* scene, const char* name)
{
    VelObject3D* o = optionalObject(scene, name);
    if (!o)
        sceneMiss(scene, "no object " + quoted(name));
    return o;
}

VelObject3D* SetupReport::optionalObjectByTag(const VelScene3D* scene, int32_t tag)
{
    lookedUp(tag);
    return scene ? scene->objectByTag(tag) : nullptr;
}

VelObject3D* SetupReport::objectByTag(const VelScene3D* scene, int32_t tag)
{
    VelObject3D* o = optionalObjectByTag(scene, tag);
    if (!o)
        sceneMiss(scene, "no object tagged " + std::to_string(tag));
    return o;
}

ButterflyObject3D* SetupReport::butterfly(const VelScene3D* scene, const std::string& name)
{
    VelObject3D* o = object(scene, name.c_str());
    auto* b = dynamic_cast<ButterflyObject3D*>(o);
    // Only an object that exists but has another class gets this line; an absent one was already
    // reported by object.
    if (o && !b)
        miss("object " + quoted(name.c_str()) + " is no butterfly");
    return b;
}

VelCamera3D* SetupReport::camera(const VelScene3D* scene, const char* name)
{
    lookedUp(name);
    VelCamera3D* c = scene && name ? scene->cameraByName(name) : nullptr;
    if (!c)
        sceneMiss(scene, "no camera " + quoted(name));
    return c;
}

VelCamera3D* SetupReport::cameraAt(const VelScene3D* scene, uint32_t index)
{
    // Unlike the by-name lookups, an index lookup records no name in strict mode.
    VelCamera3D* c = scene ? scene->cameraAt(index) : nullptr;
    if (!c)
        sceneMiss(scene, "no camera " + std::to_string(index));
    return c;
}

VelScene3DAction* SetupReport::action(const VelScene3D* scene, const char* name, uint16_t code)
{
    lookedUp(name);
    VelScene3DAction* a = scene && name ? scene->findAction(name, code) : nullptr;
    if (!a)
        sceneMiss(scene, "no action " + quoted(name) + " of code " + std::to_string(code));
    return a;
}

VelMesh* SetupReport::meshOf(VelObject3D* object)
{
    if (!object)
        return nullptr;
    VelMesh* mesh = object->mesh();
    if (mesh)
        return mesh;
    const std::string what = "object " + quoted(object->name()) + " has no mesh";
    // After a mesh file or a folder failed, one line stands for them all.
    if (!DataFileWarnings::toldMeshFailure()) {
        miss(what);
    } else if (!meshlessTold_) {
        meshlessTold_ = true;
        quietMiss(what);
        std::fprintf(stderr, "wingdrift: %s: objects without a mesh, from the mesh files above\n", part_.c_str());
    } else {
        quietMiss(what);
    }
    return nullptr;
}

VelMeshTextureLayer* SetupReport::textureLayerOf(VelObject3D* object)
{
    VelMesh* mesh = meshOf(object);
    if (!mesh)
        return nullptr;
    VelMeshTextureLayer* layer = mesh->textureLayer(0);
    // This is reached only with a non-null mesh, so object is non-null here.
    if (!layer)
        miss("object " + quoted(object->name()) + " has no texture layer");
    return layer;
}

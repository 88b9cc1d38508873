#include "demo/ResourcesManager.h"

#include <new>

#include "demo/AppPreferences.h"
#include "demo/StubSceneDelegate.h"
#include "scene/VelScene3D.h"

namespace {

// Stand-ins until the parts provide their own delegates and set-ups.
VelScene3DDelegate* newStubDelegate()
{
    return new (std::nothrow) StubSceneDelegate;
}

void noSetup(VelScene3D*)
{
}

ResourcesManager::SceneRows rows = {{
    {9, newStubDelegate, noSetup},   // first title scene
    {10, newStubDelegate, noSetup},  // second title scene
    {13, newStubDelegate, noSetup},  // greetings
    {22, newStubDelegate, noSetup},  // credits
    {27, newStubDelegate, noSetup},  // scream
    {28, newStubDelegate, noSetup},  // highways
    {30, newStubDelegate, noSetup},  // tunnel
}};

}  // namespace

ResourcesManager::SceneRows& ResourcesManager::sceneRows()
{
    return rows;
}

const ResourcesManager::SceneRow* ResourcesManager::sceneRow(uint32_t index)
{
    for (const SceneRow& row : rows) {
        if (row.index == index)
            return &row;
    }
    return nullptr;
}

VelObject* ResourcesManager::load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate)
{
    if (index == kMusicIndex) {
        if (!entry)
            return nullptr;
        switch (AppPreferences::instance()->soundMode()) {
        case 1:
            entry->setType(VelResourceTypeMusic);
            break;
        case 2:
            entry->setType(VelResourceTypeMusicStream);
            break;
        default:
            return nullptr;
        }
        return VelResourceManager::load(index, entry, sceneDelegate);
    }
    const SceneRow* row = sceneRow(index);
    VelScene3DDelegate* own = row && row->createDelegate ? row->createDelegate() : nullptr;
    if (!own)
        return VelResourceManager::load(index, entry, sceneDelegate);
    VelObject* loaded = VelResourceManager::load(index, entry, own);
    // The delegate lives only while its file is read; a scene that failed
    // to load has nothing to clear.
    if (VelScene3D* scene = dynamic_cast<VelScene3D*>(loaded))
        scene->setDelegate(nullptr);
    delete own;
    return loaded;
}

int32_t ResourcesManager::prepare(uint32_t index, VelResourceEntry* entry)
{
    if (!entry || !entry->object())
        return -100;
    if (entry->isPrepared())
        return 1;
    const SceneRow* row = sceneRow(index);
    if (row && row->setupScene && entry->type() == VelResourceTypeScene) {
        if (VelScene3D* scene = dynamic_cast<VelScene3D*>(entry->object()))
            row->setupScene(scene);
    }
    return VelResourceManager::prepare(index, entry);
}

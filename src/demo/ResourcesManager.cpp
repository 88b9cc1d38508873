/*
 * Loads the demo's resources through the base manager, with two additions. The music entry takes
 * its type from the sound preference. Each part scene listed in the table loads with a fresh
 * delegate of its part, and its part's set-up function runs before its first prepare. Every load
 * goes through loadTelling, which brackets the base load with DataFileWarnings, so a failed file
 * is reported with the row's text of what goes without it. Music shorter than the show adds one
 * more warning line.
 */
#include "demo/ResourcesManager.h"

#include <cstdio>
#include <new>

#include "audio/VelSound.h"
#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelSceneDelegate.h"
#include "demo/DataFileWarnings.h"
#include "demo/Credits.h"
#include "demo/CreditsSceneDelegate.h"
#include "demo/Greetings.h"
#include "demo/GreetingsSceneDelegate.h"
#include "demo/Highways.h"
#include "demo/HighwaysSceneDelegate.h"
#include "demo/Scream.h"
#include "demo/ScreamSceneDelegate.h"
#include "demo/Title.h"
#include "demo/TitleScene1Delegate.h"
#include "demo/TitleScene2Delegate.h"
#include "scene/VelScene3D.h"

namespace {

// Returns a heap delegate of T, or null when allocation fails; load then falls back to the
// caller's delegate.
template <typename T>
VelScene3DDelegate* newDelegate()
{
    return new (std::nothrow) T;
}

// One row per part scene, keyed by resource index. sceneRow searches the rows in order, so an
// index listed twice would resolve to its first row.
ResourcesManager::SceneRows rows = {{
    {9, newDelegate<TitleScene1Delegate>, Title::setupScene1, "the title runs without its first scene"},
    {10, newDelegate<TitleScene2Delegate>, Title::setupScene2, "the title runs without its second scene"},
    {13, newDelegate<GreetingsSceneDelegate>, Greetings::setupScene, "the greetings run without their scene"},
    {22, newDelegate<CreditsSceneDelegate>, Credits::setupScene, "the credits run without their scene"},
    {27, newDelegate<ScreamSceneDelegate>, Scream::setupScene, "the scream runs without its scene"},
    {28, newDelegate<HighwaysSceneDelegate>, Highways::setupScene, "the highways run without their scene"},
    {30, newDelegate<CrashTunnelSceneDelegate>, CrashTunnel::setupScene, "the tunnel runs without its scene"},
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
        // Preference 1 reads the music fully and 2 streams it. Any other value returns before
        // loadTelling, so nothing is loaded and nothing is reported.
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
        VelObject* loaded = loadTelling(index, entry, sceneDelegate, "the show runs without music");
        // The dynamic_cast yields null for a failed or non-sound load, which tellShortMusic treats
        // as an unknown length and skips.
        tellShortMusic(dynamic_cast<VelSound*>(loaded), pathOf(entry));
        return loaded;
    }
    const SceneRow* row = sceneRow(index);
    const char* without = row ? row->without : nullptr;
    VelScene3DDelegate* own = row && row->createDelegate ? row->createDelegate() : nullptr;
    // No row, no factory or a failed allocation: the scene loads with the caller's delegate.
    if (!own)
        return loadTelling(index, entry, sceneDelegate, without);
    VelObject* loaded = loadTelling(index, entry, own, without);
    // The delegate lives only while its file is read; a scene that failed
    // to load has nothing to clear.
    if (VelScene3D* scene = dynamic_cast<VelScene3D*>(loaded))
        scene->setDelegate(nullptr);
    delete own;
    return loaded;
}

VelObject* ResourcesManager::loadTelling(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate,
                                         const char* without)
{
    // The begin and end calls bracket the base load so warnings raised while reading belong to
    // this file. endResource gets success and the without text, which is null for indices outside
    // the table.
    DataFileWarnings::beginResource(pathOf(entry));
    VelObject* loaded = VelResourceManager::load(index, entry, sceneDelegate);
    DataFileWarnings::endResource(loaded != nullptr, without);
    return loaded;
}

void ResourcesManager::tellShortMusic(const VelSound* music, const std::string& path)
{
    // Measured when it loaded.
    const double seconds = music ? music->seconds() : -1.0;
    // A negative length means unknown. Music at least as long as kShowSeconds needs no line; 120.0
    // s against a longer show prints "120.0 s of music for a … s show".
    if (seconds < 0.0 || seconds >= Application::kShowSeconds)
        return;
    char what[64];
    std::snprintf(what, sizeof what, "%.1f s of music for a %.0f s show", seconds, double(Application::kShowSeconds));
    DataFileWarnings::tellAbout(path, what);
}

int32_t ResourcesManager::prepare(uint32_t index, VelResourceEntry* entry)
{
    // -100 when the entry or its object is absent, before any set-up.
    if (!entry || !entry->object())
        return -100;
    // An entry already prepared skips both the set-up and the base prepare.
    if (entry->isPrepared())
        return 1;
    const SceneRow* row = sceneRow(index);
    // Set-up runs only for a table index whose entry is a scene of class VelScene3D. The base
    // prepare follows in every case.
    if (row && row->setupScene && entry->type() == VelResourceTypeScene) {
        if (VelScene3D* scene = dynamic_cast<VelScene3D*>(entry->object()))
            row->setupScene(scene);
    }
    return VelResourceManager::prepare(index, entry);
}

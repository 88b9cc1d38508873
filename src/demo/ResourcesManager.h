// The demo's resource manager: it reads the music as the sound preference
// asks, gives each part's scene the part's delegate while the file is
// read, and runs the part's scene set-up before the scene is first
// prepared.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "io/VelResourceManager.h"

class VelScene3D;
class VelSound;

class ResourcesManager : public VelResourceManager {
public:
    // The music's index in the resource list.
    static constexpr uint32_t kMusicIndex = 6;

    // What a part supplies for its scene resource.
    struct SceneRow {
        uint32_t index;
        // A new delegate for one load; null (or a null result) loads with
        // the caller's delegate.
        VelScene3DDelegate* (*createDelegate)();
        // Runs once, before the scene is first prepared.
        void (*setupScene)(VelScene3D* scene);
        // What the user is told goes without the scene when its file fails.
        const char* without = nullptr;
    };
    static constexpr size_t kSceneRowCount = 7;
    using SceneRows = std::array<SceneRow, kSceneRowCount>;
    // The rows of the part scenes (9, 10, 13, 22, 27, 28, 30).
    static SceneRows& sceneRows();
    // The row of a scene index, or null.
    static const SceneRow* sceneRow(uint32_t index);

    // Index 6: sound preference 1 reads the music into memory, 2 streams
    // it, anything else loads nothing. A part's scene loads with the
    // row's delegate, which is gone when load returns. Others: the base.
    // A file that fails is named on stderr once (DataFileWarnings), and so
    // is music shorter than the show.
    VelObject* load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate) override;
    // A part's scene gets its set-up before the base prepare; -100 without
    // a live object, 1 when prepared already.
    int32_t prepare(uint32_t index, VelResourceEntry* entry) override;

private:
    // A line for music that ends before the show does: it plays, and then
    // the show goes on in silence.
    static void tellShortMusic(const VelSound* music, const std::string& path);
    // The base load, telling the entry's file when it fails.
    VelObject* loadTelling(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate,
                           const char* without);
};

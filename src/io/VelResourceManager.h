// The numbered resource list and the loading of its entries on demand:
// get loads an entry's file with its type's loader unless the object is
// still alive, prepare makes it ready for drawing once, and acquire and
// release keep it in memory between uses. The loaders live in the layers
// that own the types; each registers its handlers at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/VelResourceEntry.h"

class VelScene3DDelegate;

// Type ids: positions in the type table.
enum VelResourceType : int32_t {
    VelResourceTypeNone = -1,
    VelResourceTypeMesh = 0,
    VelResourceTypeTexture = 1,
    VelResourceTypeScene = 2,
    VelResourceTypeSound = 3,
    VelResourceTypeMusic = 4,
    VelResourceTypeMusicStream = 5,
    VelResourceTypeParticles = 6,
    VelResourceTypeFont = 7,
    VelResourceTypeFontInfo = 8,
    VelResourceTypeFontInfoSet = 9,
    VelResourceTypeMeshAnimFrames = 10,
    VelResourceTypeTextureAnimFrames = 11,
    VelResourceTypeTimeLine = 12,
    VelResourceTypeCount = 13,
};

// What the layer owning a type registers for it.
struct VelResourceHandler {
    // Reads the file at path: a new object with one reference for the
    // caller, or null with nothing left behind.
    VelObject* (*load)(const char* path, VelResourceEntry* entry, VelScene3DDelegate* delegate) = nullptr;
    // Makes a loaded object ready for drawing: 0, or negative when it
    // failed (-1 when the object is not of the type's class). Null: the
    // type needs nothing.
    int32_t (*prepare)(VelObject* object) = nullptr;
};

class VelResourceManager {
public:
    static constexpr uint32_t kResourceCount = 36;

    VelResourceManager() = default;
    virtual ~VelResourceManager();

    VelResourceManager(const VelResourceManager&) = delete;
    VelResourceManager& operator=(const VelResourceManager&) = delete;

    // The manager the application uses, or null.
    static VelResourceManager* shared();

    // Reads data/res.vrs below the data directory. 0 success; -2 the file
    // cannot be read; -3 it is empty; -4 it is not JSON; -5 it holds no
    // "resources" array of exactly 36 entries. On failure the table read
    // before, if any, stays.
    int32_t loadResourceList();
    // The same from text already in memory (-3 for no bytes).
    int32_t loadResourceListFromText(const char* text, size_t length);
    // The file loadResourceList reads.
    static std::string resourceListPath();
    // How many entries the "resources" array of the last list parsed held;
    // -1 when it had no such array or did not parse.
    int32_t listEntryCount() const { return listEntryCount_; }
    // Destroys every entry and the table.
    void unloadResourceList();
    bool hasTable() const { return !table_.empty(); }
    // The entry, or null without a table or above index 35.
    VelResourceEntry* entry(uint32_t index) const;

    // The entry's object with a new reference for the caller, loaded now
    // unless it is alive; null when nothing can be had.
    VelObject* get(uint32_t index);
    // get, then prepare when an object was returned.
    VelObject* getPrepared(uint32_t index);
    // get, with the reference kept by the entry as one more use. The use
    // count, or -1 when there is no entry.
    int32_t acquire(uint32_t index);
    // Gives back one use: the use count left, or -1 when there is no entry.
    int32_t release(uint32_t index);
    // A count followed by that many indices; each is acquired, or
    // released, in order, skipping those without an entry.
    void acquireResourceList(const uint32_t* list);
    void releaseResourceList(const uint32_t* list);
    void acquireResourceList(const std::vector<uint32_t>& list);
    void releaseResourceList(const std::vector<uint32_t>& list);

    // 0 to 12, or -1 for a null or unknown name (exact case).
    static int32_t typeFromName(const char* name);

    // The handler row of a type id; rows of unknown ids are empty.
    static VelResourceHandler handler(int32_t type);
    // Fills a type's row; ids outside 0 to 12 are ignored.
    static void setHandler(int32_t type, const VelResourceHandler& handler);

    // The file of an entry: below the data directory, "data/", its folder
    // (else the type's default) and its name with the type's extension.
    // Empty when the entry has no usable name or type, or a name would
    // leave the data folder.
    static std::string pathOf(const VelResourceEntry* entry);

    // Loads the entry's file with its type's loader and names the result
    // in the entry; a newly stored object is not prepared yet. The
    // delegate is handed to scene loaders only.
    virtual VelObject* load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate);
    // Runs after every successful load by get; nothing here.
    virtual void didLoad(uint32_t index, VelResourceEntry* entry);
    // -100 without a live object; 1 when already prepared; else the type's
    // prepare handler: its negative result is returned and the entry stays
    // unprepared, otherwise the entry is marked prepared and 0 returned.
    virtual int32_t prepare(uint32_t index, VelResourceEntry* entry);

private:
    std::vector<std::unique_ptr<VelResourceEntry>> table_;
    int32_t listEntryCount_ = -1;
};

// The manager the application uses; the application sets and clears it.
extern VelResourceManager* sharedResourceManager;

/*
 * Reads the JSON resource list into a table with one entry per resource index and loads entries'
 * objects on demand through per-type handler rows. get reuses a still-live object or calls load
 * and then didLoad; prepare runs once per loaded object until a new one replaces it; acquire and
 * release keep counted uses in the entry. No index resolves until a list has loaded, and a type
 * loads nothing until its handler is set.
 */
#include "io/VelResourceManager.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

#include "io/VelFile.h"
#include "io/VelFilePath.h"

VelResourceManager* sharedResourceManager = nullptr;

namespace {

// One row per type id: the name used in the list, the default folder below data/, and the
// extension added to the file name.
struct TypeInfo {
    const char* name;
    const char* folder;
    const char* extension;  // null: the file name is taken whole
};

// Row order is the VelResourceType numbering, since typeFromName returns the row index as the id
// and handlers is indexed the same way.
constexpr TypeInfo kTypes[VelResourceTypeCount] = {
    {"mesh", "meshes/", "vms"},
    {"texture", "textures/", "tga"},
    {"scene", "scenes/", "vsc"},
    {"sound", "sounds/", nullptr},
    {"music", "sounds/", nullptr},
    {"music_stream", "sounds/", nullptr},
    {"particles", "particles/", "vpr"},
    {"font", "fonts/", "vft"},
    {"font_info", "fonts/", nullptr},
    {"font_info_set", "fonts/", "vfs"},
    {"mesh_anim_frames", "anims/", "vmf"},
    {"texture_anim_frames", "anims/", "vtf"},
    {"time_line", "others/", "vtl"},
};

// Static storage starts every row with null load and prepare, so an unregistered type loads
// nothing.
VelResourceHandler handlers[VelResourceTypeCount];

bool validType(int32_t type)
{
    return type >= 0 && type < VelResourceTypeCount;
}

// A member's text, or null when it is missing or not a string.
const char* stringMember(const cJSON* object, const char* key)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsString(item) ? item->valuestring : nullptr;
}

std::unique_ptr<VelResourceEntry> makeEntry(const cJSON* item)
{
    // A missing file name or an unknown "type" is stored as it is, and later makes pathOf return
    // empty; a missing folder falls back to the type's default.
    VelPropertyMap* options = VelPropertyMap::createFromJSON(cJSON_GetObjectItemCaseSensitive(item, "options"));
    return std::make_unique<VelResourceEntry>(stringMember(item, "file_name"), stringMember(item, "folder"),
                                              VelResourceManager::typeFromName(stringMember(item, "type")),
                                              options);
}

}  // namespace

VelResourceManager::~VelResourceManager()
{
    unloadResourceList();
}

VelResourceManager* VelResourceManager::shared()
{
    return sharedResourceManager;
}

std::string VelResourceManager::resourceListPath()
{
    return buildFilePath("vrs", {dataDirectory, "data/", "res"});
}

int32_t VelResourceManager::loadResourceList()
{
    // Reset first so a read failure reports -1 rather than the count of an earlier list.
    listEntryCount_ = -1;
    char* text = nullptr;
    uint32_t size = 0;
    if (readWholeFile(resourceListPath().c_str(), &text, &size) != 0)
        return -2;
    const int32_t result = loadResourceListFromText(text, size);
    free(text);
    return result;
}

int32_t VelResourceManager::loadResourceListFromText(const char* text, size_t length)
{
    listEntryCount_ = -1;
    if (!text || length == 0)
        return -3;
    cJSON* root = cJSON_ParseWithLength(text, length);
    if (!root)
        return -4;
    const cJSON* resources = cJSON_GetObjectItemCaseSensitive(root, "resources");
    // The count is recorded even for an array of the wrong size, so listEntryCount shows how far
    // off a rejected list was.
    if (cJSON_IsArray(resources))
        listEntryCount_ = cJSON_GetArraySize(resources);
    // The old table stays unless the new list is usable as a whole.
    if (!cJSON_IsArray(resources) || cJSON_GetArraySize(resources) != static_cast<int>(kResourceCount)) {
        cJSON_Delete(root);
        return -5;
    }
    std::vector<std::unique_ptr<VelResourceEntry>> table;
    table.reserve(kResourceCount);
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, resources)
        table.push_back(makeEntry(item));
    cJSON_Delete(root);
    // The old entries are destroyed only after the new table is complete, and each entry's
    // destructor gives back its outstanding uses.
    unloadResourceList();
    table_ = std::move(table);
    return 0;
}

void VelResourceManager::unloadResourceList()
{
    // Entries go one by one, so an object released by one entry can still
    // look at the table.
    for (auto& e : table_)
        e.reset();
    table_.clear();
}

VelResourceEntry* VelResourceManager::entry(uint32_t index) const
{
    return index < table_.size() ? table_[index].get() : nullptr;
}

VelObject* VelResourceManager::get(uint32_t index)
{
    VelResourceEntry* e = entry(index);
    if (!e)
        return nullptr;
    // A live object gets a new reference for the caller and is not loaded again; didLoad is
    // skipped.
    if (VelObject* alive = e->object())
        return alive->retain();
    VelObject* loaded = load(index, e, nullptr);
    if (!loaded)
        return nullptr;
    didLoad(index, e);
    return loaded;
}

VelObject* VelResourceManager::getPrepared(uint32_t index)
{
    VelObject* object = get(index);
    // The prepare result is not passed on; the caller gets the object even when preparing failed.
    if (object)
        prepare(index, entry(index));
    return object;
}

int32_t VelResourceManager::acquire(uint32_t index)
{
    VelResourceEntry* e = entry(index);
    if (!e)
        return -1;
    // The reference from get becomes the entry's use; when get yields null the count comes back
    // unchanged.
    return e->acquireObject(get(index));
}

int32_t VelResourceManager::release(uint32_t index)
{
    VelResourceEntry* e = entry(index);
    return e ? e->release() : -1;
}

void VelResourceManager::acquireResourceList(const uint32_t* list)
{
    if (!list)
        return;
    // list[0] is the count, e.g. {2, 5, 7} acquires indices 5 and 7.
    for (uint32_t i = 1; i <= list[0]; ++i)
        acquire(list[i]);
}

void VelResourceManager::releaseResourceList(const uint32_t* list)
{
    if (!list)
        return;
    for (uint32_t i = 1; i <= list[0]; ++i)
        release(list[i]);
}

void VelResourceManager::acquireResourceList(const std::vector<uint32_t>& list)
{
    for (uint32_t index : list)
        acquire(index);
}

void VelResourceManager::releaseResourceList(const std::vector<uint32_t>& list)
{
    for (uint32_t index : list)
        release(index);
}

int32_t VelResourceManager::typeFromName(const char* name)
{
    if (!name)
        return VelResourceTypeNone;
    for (int32_t type = 0; type < VelResourceTypeCount; ++type) {
        // Exact, case-sensitive match by a linear search over the 13 names.
        if (strcmp(name, kTypes[type].name) == 0)
            return type;
    }
    return VelResourceTypeNone;
}

VelResourceHandler VelResourceManager::handler(int32_t type)
{
    return validType(type) ? handlers[type] : VelResourceHandler{};
}

void VelResourceManager::setHandler(int32_t type, const VelResourceHandler& handler)
{
    if (validType(type))
        handlers[type] = handler;
}

std::string VelResourceManager::pathOf(const VelResourceEntry* entry)
{
    if (!entry || !entry->fileName() || entry->fileName()->empty() || !validType(entry->type()))
        return std::string();
    const TypeInfo& info = kTypes[entry->type()];
    // An entry's folder overrides the type default, e.g. a texture named "wall" with no folder is
    // looked up under data/textures/ with the extension tga.
    const std::string_view folder = entry->folder() ? std::string_view(*entry->folder()) : info.folder;
    const std::string& name = *entry->fileName();
    if (info.extension)
        return buildFilePath(info.extension, {dataDirectory, "data/", folder, name});
    return joinPath({dataDirectory, "data/", folder, name});
}

VelObject* VelResourceManager::load(uint32_t, VelResourceEntry* entry, VelScene3DDelegate* sceneDelegate)
{
    if (!entry)
        return nullptr;
    const VelResourceHandler row = handler(entry->type());
    const std::string path = pathOf(entry);
    VelObject* object = row.load && !path.empty() ? row.load(path.c_str(), entry, sceneDelegate) : nullptr;
    // The weak link is overwritten even with null, so a failed load leaves the entry naming no
    // object.
    entry->setObject(object);
    // A new object has not been made ready, whatever its predecessor was.
    if (object)
        entry->setPrepared(false);
    return object;
}

void VelResourceManager::didLoad(uint32_t, VelResourceEntry*)
{
}

int32_t VelResourceManager::prepare(uint32_t, VelResourceEntry* entry)
{
    if (!entry || !entry->object())
        return -100;
    if (entry->isPrepared())
        return 1;
    const VelResourceHandler row = handler(entry->type());
    if (row.prepare) {
        const int32_t result = row.prepare(entry->object());
        // A failing handler leaves the flag clear, so the next prepare tries again.
        if (result < 0)
            return result;
    }
    entry->setPrepared(true);
    return 0;
}

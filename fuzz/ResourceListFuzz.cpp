// The resource list reader on arbitrary bytes, with handlers that read no
// file: every entry's fields and path are read, each entry is taken,
// prepared, acquired and released, and the list is read a second time
// over the table of the first.
#include <cstdint>
#include <string>

#include "io/VelResourceManager.h"

namespace {

VelObject* fakeLoad(const char* path, VelResourceEntry* entry, VelScene3DDelegate*)
{
    if (!path || !path[0] || !entry || !entry->fileName())
        __builtin_trap();
    return new VelObject;
}

int32_t fakePrepare(VelObject* object)
{
    return object ? 0 : -1;
}

size_t touchEntry(const VelResourceEntry* e)
{
    size_t sum = size_t(e->type()) + size_t(e->useCount()) + e->isPrepared();
    if (e->folder())
        sum += e->folder()->size();
    if (e->fileName())
        sum += e->fileName()->size();
    if (e->options())
        sum += e->options()->count();
    return sum + VelResourceManager::pathOf(e).size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int32_t type = 0; type < VelResourceTypeCount; ++type)
        VelResourceManager::setHandler(type, {fakeLoad, fakePrepare});
    const char* text = reinterpret_cast<const char*>(data);

    VelResourceManager manager;
    const int32_t result = manager.loadResourceListFromText(text, size);
    if ((result == 0) != manager.hasTable())
        __builtin_trap();
    volatile size_t sink = 0;
    for (uint32_t i = 0; i <= VelResourceManager::kResourceCount; ++i) {
        if (const VelResourceEntry* e = manager.entry(i))
            sink = sink + touchEntry(e);
        velRelease(manager.getPrepared(i));
        manager.acquire(i);
        manager.acquire(i);
        manager.release(i);
    }
    // A second read keeps or replaces the table with uses outstanding.
    manager.loadResourceListFromText(text, size);
    for (uint32_t i = 0; i < VelResourceManager::kResourceCount; ++i)
        manager.release(i);
    return 0;
}

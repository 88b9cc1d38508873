#include "anim/VelAnimResources.h"

#include <new>

#include "anim/VelTimeLine.h"
#include "io/VelResourceManager.h"

namespace {

// A file that fails to load still gives its empty time line.
VelObject* loadTimeLine(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelTimeLine* timeLine = new (std::nothrow) VelTimeLine();
    if (timeLine)
        timeLine->loadFromFile(path);
    return timeLine;
}

}  // namespace

void registerAnimResourceTypes()
{
    VelResourceManager::setHandler(VelResourceTypeTimeLine, {loadTimeLine, nullptr});
}

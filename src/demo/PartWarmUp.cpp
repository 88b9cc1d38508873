#include "demo/PartWarmUp.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "app/VelActivity.h"
#include "core/VelRef.h"
#include "demo/ResourcesManager.h"
#include "graphics/VelMeshContainer.h"
#include "io/VelResourceEntry.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"

namespace {

// Everything a part may change in GL, kept around the frames.
void pushGLState()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPushMatrix();
    }
}

void popGLState()
{
    for (GLenum mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();
}

// The resources the part loaded itself, outside its group.
std::vector<uint32_t> takenBeyond(const VelResourceManager* manager, const uint32_t* group)
{
    std::vector<uint32_t> indices;
    for (uint32_t index = 0; index < VelResourceManager::kResourceCount; ++index) {
        const VelResourceEntry* entry = manager->entry(index);
        if (entry && entry->object() && std::find(group + 1, group + 1 + group[0], index) == group + 1 + group[0])
            indices.push_back(index);
    }
    return indices;
}

}  // namespace

uint32_t PartWarmUp::run(VelActivity* part, const uint32_t* group, double seconds,
                         const std::function<void()>& overlay, std::vector<uint32_t>* takenOnDemand,
                         double laterStep)
{
    VelRef<VelActivity> player = VelRef<VelActivity>::adopt(part);
    if (!player || !group)
        return 0;
    ResourcesManager* own = new (std::nothrow) ResourcesManager();
    if (!own)
        return 0;
    if (own->loadResourceList() != 0) {
        delete own;
        return 0;
    }
    VelResourceManager* const shared = sharedResourceManager;
    const uint32_t sequence = VelRandomizer::sequenceState();
    const VelRef<VelCamera> camera(VelCamera::current());
    const VelRef<VelActivity> activity(VelActivity::current());

    const uint8_t meshShareMode = fileMeshShareMode;
    // Meshes of its own too: parts scroll and recolour theirs in place.
    fileMeshShareMode = 0;
    sharedResourceManager = own;
    own->acquireResourceList(group);
    // Prepared in the order the preload prepares them: the scene set-ups
    // draw from the random sequence.
    for (uint32_t i = 1; i <= group[0]; ++i)
        velRelease(own->getPrepared(group[i]));

    pushGLState();
    player->makeCurrent();
    uint32_t frames = 0;
    for (double time = 0.0; frames < kFirstFrames || time < seconds; ++frames) {
        const double dt = frames < kFirstFrames ? kFirstStep : laterStep;
        // Rasterising is not what the driver compiles for.
        clipToOnePixel();
        player->render(dt);
        if (overlay) {
            clipToOnePixel();
            overlay();
        }
        // Frames drawn back to back without a swap queue up in the driver,
        // and it keeps each queued frame's storage (tile bins, what it drew)
        // for reuse: tens of megabytes over the warm-up without the wait.
        glFinish();
        time += dt;
    }
    // Asked while the part still holds what it took.
    if (takenOnDemand)
        *takenOnDemand = takenBeyond(own, group);
    VelActivity::setCurrent(activity.get());
    player.reset();
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    popGLState();

    own->releaseResourceList(group);
    sharedResourceManager = shared;
    delete own;
    fileMeshShareMode = meshShareMode;
    VelCamera::setCurrent(camera.get());
    VelRandomizer::restoreSequenceState(sequence);
    return frames;
}

void PartWarmUp::clipToOnePixel()
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
}

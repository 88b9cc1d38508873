/*
 * Drives a mesh property by frame: the controller's frame id picks a mesh from the framer. The
 * updater holds one reference to that mesh and one to the framer. advance, reset and
 * setValueFromKey all go through switchTo, which retains the new mesh before it releases the old
 * one. The destructor drops both references.
 */
#include "graphics/VelMeshFrameAnimUpdater.h"

#include <new>

#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFramer.h"

VelMeshFrameAnimUpdater::VelMeshFrameAnimUpdater() : VelFrameAnimUpdater(kPropertyMesh) {}

VelMeshFrameAnimUpdater::VelMeshFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

VelMeshFrameAnimUpdater::~VelMeshFrameAnimUpdater()
{
    releaseAll();
}

VelMeshFrameAnimUpdater* VelMeshFrameAnimUpdater::retain()
{
    VelObject::retain();
    return this;
}

void VelMeshFrameAnimUpdater::switchTo(VelMesh* mesh)
{
    if (mesh == currentMesh_)
        return;
    VelMesh* old = currentMesh_;
    currentMesh_ = velRetain(mesh);
    velRelease(old);
}

int32_t VelMeshFrameAnimUpdater::advance(float dt)
{
    VelFrameAnimController* c = controller();
    if (!c || !framer_)
        return 0;
    const int32_t r = c->update(dt);
    if (r <= 0)
        return r;
    // A controller result of 1 is reported as 0 and leaves the mesh alone; only results above 1
    // switch the mesh and are passed on.
    if (r == 1)
        return 0;
    switchTo(framer_->frameMesh(c->currentFrameId()));
    return r;
}

void VelMeshFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller() || !framer_)
        return;
    switchTo(framer_->frameMesh(controller()->currentFrameId()));
    sendValueToTargets();
}

void VelMeshFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller() && framer_)
        switchTo(framer_->frameMesh(controller()->frameIdAt(keyIndex)));
}

void VelMeshFrameAnimUpdater::releaseMesh()
{
    velRelease(currentMesh_);
    currentMesh_ = nullptr;
}

int32_t VelMeshFrameAnimUpdater::setFramer(VelMeshAnimFramer* framer)
{
    // Setting the same framer again returns 1 and changes no reference counts.
    if (framer == framer_)
        return 1;
    VelMeshAnimFramer* old = framer_;
    framer_ = velRetain(framer);
    velRelease(old);
    return 0;
}

int32_t VelMeshFrameAnimUpdater::createFramer()
{
    // The old framer is dropped first; if allocation fails, framer_ stays null.
    releaseFramer();
    framer_ = new (std::nothrow) VelMeshAnimFramer;
    return framer_ ? 0 : -1;
}

void VelMeshFrameAnimUpdater::releaseFramer()
{
    velRelease(framer_);
    framer_ = nullptr;
}

void VelMeshFrameAnimUpdater::releaseAll()
{
    releaseMesh();
    releaseFramer();
}

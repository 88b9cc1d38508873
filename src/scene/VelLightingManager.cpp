/*
 * Holds retained lights in insertion order, releases each one on destruction, and passes every
 * update on to all lights with this manager as the sender.
 */
#include "scene/VelLightingManager.h"

#include "graphics/VelLight.h"

VelLightingManager::~VelLightingManager()
{
    for (VelLight* light : lights_)
        velRelease(light);
}

void VelLightingManager::addLight(VelLight* light)
{
    if (light)
        lights_.push_back(velRetain(light));
}

VelLight* VelLightingManager::lightAt(uint32_t index) const
{
    return index < lights_.size() ? lights_[index] : nullptr;
}

int VelLightingManager::update(VelObject*, double dt)
{
    for (VelLight* light : lights_)
        light->update(this, dt);
    return 1;
}

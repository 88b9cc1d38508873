/*
 * Registers the graphics, animation, scene, text and audio resource loaders once; a static flag
 * makes every later call return at once.
 */
#include "demo/RegisterResourceTypes.h"

#include "anim/VelAnimResources.h"
#include "audio/VelAudioResources.h"
#include "graphics/VelGraphicsResources.h"
#include "scene/VelSceneResources.h"
#include "text/VelTextResources.h"

void registerResourceTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // The flag is set before the registrations run.
    registered = true;
    registerGraphicsResourceTypes();
    registerAnimResourceTypes();
    registerSceneResourceTypes();
    registerTextResourceTypes();
    registerAudioResourceTypes();
}

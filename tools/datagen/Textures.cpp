/*
 * Gathers the light, lettering and surface texture jobs into one list, in that order.
 */
#include "Textures.h"

namespace datagen {

void addTextureJobs(std::vector<Job>& jobs)
{
    addLightTextureJobs(jobs);
    addLetteringTextureJobs(jobs);
    addSurfaceTextureJobs(jobs);
}

} // namespace datagen

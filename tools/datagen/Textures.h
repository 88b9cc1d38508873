// Texture painters, grouped by kind; addTextureJobs adds them all.
#pragma once

#include <vector>

#include "Jobs.h"

namespace datagen {

void addLightTextureJobs(std::vector<Job>& jobs);
void addLetteringTextureJobs(std::vector<Job>& jobs);
void addSurfaceTextureJobs(std::vector<Job>& jobs);

} // namespace datagen

#include "Jobs.h"

namespace datagen {

std::vector<Job> allJobs()
{
    std::vector<Job> jobs;
    // The slowest first, so the other threads fill in around it.
    addMusicJobs(jobs);
    addFontJobs(jobs);
    addTextureJobs(jobs);
    addButterflyJobs(jobs);
    addSceneJobs(jobs);
    addParticleJobs(jobs);
    addInterfaceJobs(jobs);
    addResourceListJobs(jobs);
    return jobs;
}

} // namespace datagen

/*
 * Collects the scene jobs into one list, calling each scene file's add function once, in the order
 * shown.
 */
#include "Scenes.h"

namespace datagen {

void addSceneJobs(std::vector<Job>& jobs)
{
    addTunnelSceneJob(jobs);
    addHighwaysSceneJob(jobs);
    addTitle1SceneJob(jobs);
    addTitle2SceneJob(jobs);
    addCreditsSceneJob(jobs);
    addScreamSceneJob(jobs);
    addGreetingsSceneJob(jobs);
    addProcessorSceneJob(jobs);
}

} // namespace datagen

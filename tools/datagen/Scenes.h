// One job per scene file; each writes its scene and the meshes only it uses.
#pragma once

#include <vector>

#include "Jobs.h"
#include "Scene.h"
#include "TempoMap.h"

namespace datagen {

void addProcessorSceneJob(std::vector<Job>& jobs);
void addTitle1SceneJob(std::vector<Job>& jobs);
void addTitle2SceneJob(std::vector<Job>& jobs);
void addHighwaysSceneJob(std::vector<Job>& jobs);
void addTunnelSceneJob(std::vector<Job>& jobs);
void addCreditsSceneJob(std::vector<Job>& jobs);
void addScreamSceneJob(std::vector<Job>& jobs);
void addGreetingsSceneJob(std::vector<Job>& jobs);

// Music time of scene time t for a part starting at partStart.
inline double musicTime(double partStart, double t, bool fadeIn = true)
{
    return partStart + (fadeIn ? parts::kFadeInLag : 0.0) + t;
}
// Scene time of music time m.
inline double sceneTime(double partStart, double m, bool fadeIn = true)
{
    return m - partStart - (fadeIn ? parts::kFadeInLag : 0.0);
}

} // namespace datagen

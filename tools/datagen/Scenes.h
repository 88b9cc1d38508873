// One job per scene file; each writes its scene and the meshes only it uses.
#pragma once

#include <cmath>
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

// A scene's time line: its part plus at least half a second, in whole
// tenths, so nothing ends before the next part takes over.
inline double sceneLength(double partSeconds)
{
    return std::ceil((partSeconds + 0.6) * 10.0 - 1e-9) / 10.0;
}

// Scene time of music time m, for a part whose scene starts at its fade-in
// point.
inline double sceneTime(double partStart, double m)
{
    return m - partStart - parts::kFadeInLag;
}

} // namespace datagen

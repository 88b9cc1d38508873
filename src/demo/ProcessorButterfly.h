// The butterfly on the turning processor of scene 4, which the launcher
// shows behind its panel and the end part under its text: taking the
// scene, hanging the butterfly on the processor, and its random wing
// strokes. The screen keeps the wings and turns stroke values into angles.
#pragma once

#include <cstdint>

#include "app/VelUpdater.h"
#include "core/VelRef.h"

class VelObject3D;
class VelScene3D;

namespace ProcessorButterfly {

// Message indices of the wing stroke and of the pauses between strokes.
inline constexpr int32_t kWingStrokeIndex = 16000;
inline constexpr int32_t kOpeningPauseIndex = 17000;
inline constexpr int32_t kClosingPauseIndex = 18000;

// Scene 4 for screen (as in "the launcher"), holding keptCamera and every
// object the butterfly needs, with otherCamera removed; null, with one line
// on standard error, when anything is missing.
VelRef<VelScene3D> takeScene(const char* keptCamera, const char* otherCamera, const char* screen);

// Hangs the wings (either side of the torso, unturned) on the torso, and
// torso and legs on the processor, which turns once every turnSeconds,
// endlessly. The wings land in left and right.
void mount(VelScene3D* scene, VelRef<VelObject3D>* left, VelRef<VelObject3D>* right, float turnSeconds);

// One wing phase for owner: after a random pause, 1 or 3 strokes (index
// kWingStrokeIndex, value from pi to 2 pi when opening, back when closing);
// the pause, indexed by phase, ends in owner's pauseEnded.
void startWingPhase(VelObject* owner, bool closing, VelUpdater::FinishCallback pauseEnded);

}  // namespace ProcessorButterfly

// The title part's old-film look over both scenes: a multiplied vignette,
// a flickering black veil and, now and then, one of eight scratch sprites
// cut from a strip texture. Drawn in the camera's unit projection
// (x 0 to 1, y 0 to h/w).
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "math/VelRandomizer.h"
#include "scene/VelSprite2D.h"

class SetupReport;
class VelTexture;

class TitleOverlays {
public:
    static constexpr int kFlickerSteps = 5;
    static constexpr int kScratches = 8;
    static constexpr uint32_t kSeed = 28091974;
    static const float kVeilAlpha[kFlickerSteps];
    static const float kVignetteAlpha[kFlickerSteps];

    TitleOverlays();
    ~TitleOverlays();

    // Restarts the shared random sequence with the scratches' randomizer.
    void start();
    // The sprites for a view of h/w inverseAspect. Without the vignette
    // texture there is no vignette; without the scratch texture (or one of
    // width 0) there are no scratches. Both are reported.
    void build(float inverseAspect, VelTexture* vignette, VelTexture* scratches, SetupReport& report);
    // Hides last frame's scratch and maybe shows another.
    void updateScratches(float inverseAspect);
    // This frame's alphas, then the next flicker step.
    void stepFlicker();
    // The overlays in the current unit projection; restores depth test,
    // depth writes and smooth shading.
    void draw();

    VelSprite2D* veil() const { return veil_.get(); }
    VelSprite2D* vignette() const { return vignette_.get(); }
    VelSprite2D* scratch(int i) const { return scratches_[i].get(); }
    int8_t scratchIndex() const { return scratchIndex_; }
    int8_t flickerIndex() const { return flickerIndex_; }

private:
    // The vignette and a veil of alpha v above 0 in one multiplied pass.
    void drawVignetteWithVeil(float veilAlpha);

    VelRef<VelRandomizer> random_;
    VelRef<VelSprite2D> veil_;
    VelRef<VelSprite2D> vignette_;
    VelRef<VelSprite2D> scratches_[kScratches];
    bool haveScratches_ = false;
    int8_t scratchIndex_ = -1;
    int8_t flickerIndex_ = 0;
};

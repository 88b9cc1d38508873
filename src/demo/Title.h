// The title part: a first scene of hand-drawn butterflies whose outlines
// boil (each outlined mesh shows one of four jittered copies at a time,
// reshuffled twenty times a second), then a second scene of butterfly rows
// and scrolling strips, both under an old-film look.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"
#include "demo/TitleOverlays.h"

class SetupReport;
class VelCamera3D;
class VelMesh;
class VelScene3D;

class Title : public BaseActivity {
public:
    static constexpr uint32_t kFirstSceneResource = 9;
    static constexpr uint32_t kSecondSceneResource = 10;
    static constexpr uint32_t kVignetteTexture = 11;
    static constexpr uint32_t kScratchTexture = 12;
    static constexpr int32_t kStartButterfliesIndex = 300;
    static constexpr int32_t kFirstScrollIndex = 51;
    static constexpr double kShuffleSeconds = 0.05;
    static const float kScrollSpeeds[3];

    Title();
    ~Title() override;

    // Once each, on the loaded scenes.
    static void setupScene1(VelScene3D* scene);
    static void setupScene2(VelScene3D* scene);
    static SetupReport& report();

    int activated(bool firstTime) override;
    int8_t render(double dt) override;
    // Values of the hooked actions: 300 "start_butterflies", 51 to 53 the
    // strips' hide flags.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    // Starts the first scene's butterflies tagged 500 + first onwards.
    void startButterflies(int32_t first, int32_t count);
    void setScene(VelScene3D* scene);
    void shuffleVariants();

    VelScene3D* currentScene() const { return currentScene_.get(); }
    VelCamera3D* camera() const { return camera_.get(); }
    VelScene3D* firstScene() const { return firstScene_.get(); }
    VelScene3D* secondScene() const { return secondScene_.get(); }
    const TitleOverlays& overlays() const { return overlays_; }
    double variantTimer() const { return variantTimer_; }
    VelMesh* scrollMesh(int strip) const { return scrollMeshes_[strip].get(); }

private:
    void setUpCamera(VelScene3D* scene);
    void hookScrollActions();
    void hookStartAction();
    static void showOneVariant(VelMesh* mesh, int32_t n);
    void scrollStrip(int strip, double seconds);

    VelRef<VelScene3D> currentScene_;
    VelRef<VelCamera3D> camera_;  // the current scene's first camera
    VelRef<VelScene3D> firstScene_;
    VelRef<VelScene3D> secondScene_;
    TitleOverlays overlays_;
    double variantTimer_ = 0.0;
    VelRef<VelMesh> leadMeshes_[3];
    VelRef<VelMesh> scrollMeshes_[3];
    // The frame's dt while the scene's actions run, 0 outside them: a
    // value sent then counts as sent at the frame's start.
    double frameSeconds_ = 0.0;
    // For a strip shown during this frame's actions: how much of the frame
    // came after its show; negative when not known (a whole frame runs).
    double shownThisFrame_[3] = {-1.0, -1.0, -1.0};
};

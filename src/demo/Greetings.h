// The greetings part: a room with a mirror, where a framed picture shows
// seven greetings one after the other, flickering and tearing like a bad
// video signal. The scene is drawn twice, mirrored and then normally, and
// a small title blinks yellow before the greetings begin.
#pragma once

#include <array>
#include <cstdint>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"

class GreetzImageMesh;
class VelCamera3D;
class VelObject3D;
class SetupReport;
class VelScene3D;
class VelSprite2D;
class VelTexture;
class VelUpdater;

class Greetings : public BaseActivity {
public:
    enum Resource : uint32_t {
        ResourceScene = 13,
        ResourceFirstGreeting = 14,
        ResourceTitle = 21,
        ResourceButterflyMeshes = 24,  // body, then 25 and 26 the wings
    };
    static constexpr uint32_t kGreetings = 7;
    static constexpr int32_t kTagImage = 990;
    static constexpr uint32_t kButterflies = 4;
    static constexpr int32_t kTagFirstButterfly = 81;
    // Value indices: the tearing amount, and the greetings action's own.
    static constexpr uint32_t kIndexDistortion = 2500;
    static constexpr uint32_t kIndexGreetzTime = 1500;

    Greetings();
    ~Greetings() override;

    // What the part could not find in its data, reported once.
    static SetupReport& report();

    // One-time preparation of the loaded greetings scene.
    static void setupScene(VelScene3D* scene);

    int activated(bool firstTime) override;
    int8_t render(double dt) override;
    // Index 2500 carries the tearing amount; other values are ignored.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    void scheduleGreetz();
    // Finish callbacks.
    void showGreet(int32_t code, VelUpdater* timer);
    void flickerImage(int32_t code, VelUpdater* updater);
    void distortImage(int32_t code, VelUpdater* updater);

    VelScene3D* scene() const { return scene_.get(); }
    GreetzImageMesh* imageMesh() const { return imageMesh_.get(); }
    VelSprite2D* titleSprite() const { return titleSprite_.get(); }

private:
    static void setUpButterflies(VelScene3D* scene);

    VelRef<VelScene3D> scene_;
    VelRef<GreetzImageMesh> imageMesh_;
    VelRef<VelObject3D> image_;
    VelRef<VelObject3D> imageReflection_;
    std::array<VelRef<VelTexture>, kGreetings> greetingTextures_;
    VelRef<VelSprite2D> titleSprite_;
    std::array<VelRef<VelObject3D>, 4> mirrorObjects_;
    VelRef<VelCamera3D> camera_;
};

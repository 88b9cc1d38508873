// The highways part: a night drive. Cars with spinning wheels, a scrolling
// road, a road sign rushing past again and again, flickering flare rows
// and two hovering butterflies; at the start a black backdrop with a hole
// flies away from a second camera, and later a flat sign sprite slides
// once across the top right corner.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"
#include "math/VelGLMatrix4x4.h"

class SetupReport;
class VelCamera3D;
class VelMesh;
class VelObject3D;
class VelPoint1FUpdater;
class VelScene3D;
class VelSprite2D;
class VelUpdater;

class Highways : public BaseActivity {
public:
    static constexpr uint32_t kSceneResource = 28;
    static constexpr uint32_t kButterflyMeshes = 24;  // body, then 25 and 26 the wings
    static constexpr uint32_t kFlareTexture = 29;
    static constexpr uint32_t kSignTexture = 35;
    static constexpr int32_t kWheelSpeedIndex = 101;
    static constexpr int32_t kUVSpeedIndex = 120;
    static constexpr float kSignSpeed = 32.75f;
    static constexpr float kSignWrapAbove = 33.0f;
    static constexpr float kSignRestart = -97.0f;

    Highways();
    ~Highways() override;

    // Once, on the loaded scene.
    static void setupScene(VelScene3D* scene);
    static SetupReport& report();

    int activated(bool firstTime) override;
    int8_t render(double dt) override;
    // Values of the hooked actions: 101 the wheels' speed factor, 120 the
    // road's texture speed.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    void introFinished(int32_t code, VelUpdater* updater);

    VelScene3D* scene() const { return scene_.get(); }
    float uvSpeed() const { return uvSpeed_; }
    VelPoint1FUpdater* wheelUpdater() const { return wheelUpdater_.get(); }
    VelObject3D* introObject() const { return introObject_.get(); }
    VelCamera3D* introCamera() const { return introCamera_.get(); }
    VelSprite2D* signSprite() const { return signSprite_.get(); }
    VelObject3D* roadSign() const { return roadSign_.get(); }
    VelMesh* highwayMesh() const { return highwayMesh_.get(); }
    int introFinishedCount() const { return introFinishedCount_; }

private:
    void startIntro();
    void startWheels();
    void hookAction(const char* name, int32_t index);
    void buildSignSprite();

    VelRef<VelCamera3D> camera_;
    VelRef<VelScene3D> scene_;
    VelRef<VelMesh> highwayMesh_;
    VelRef<VelPoint1FUpdater> wheelUpdater_;
    float uvSpeed_ = 1.0f;
    VelRef<VelObject3D> flares_[2];
    VelGLMatrix4x4 viewMatrix_;
    VelRef<VelObject3D> roadSign_;
    VelRef<VelObject3D> introObject_;
    VelRef<VelCamera3D> introCamera_;
    VelRef<VelSprite2D> signSprite_;
    int introFinishedCount_ = 0;
};

// The scream part: one large flapping butterfly before a background,
// under a sky whose texture drifts slowly sideways; everything else comes
// from the scene file's actions.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"

class SetupReport;
class VelCamera3D;
class VelMesh;
class VelScene3D;

class Scream : public BaseActivity {
public:
    static constexpr uint32_t kSceneResource = 27;
    static constexpr uint32_t kButterflyMeshes = 24;  // body, then 25 and 26 the wings
    static constexpr int32_t kButterflyTag = 900;
    static constexpr float kSkySpeed = -0.04f;

    Scream();
    ~Scream() override;

    // Once, on the loaded scene.
    static void setupScene(VelScene3D* scene);
    static SetupReport& report();

    int activated(bool firstTime) override;
    int8_t render(double dt) override;

    VelScene3D* scene() const { return scene_.get(); }
    VelMesh* skyMesh() const { return skyMesh_.get(); }

private:
    VelRef<VelScene3D> scene_;
    VelRef<VelMesh> skyMesh_;
    VelRef<VelCamera3D> camera_;
};

// The tunnel part: the camera flies along the colour-banded tunnel with a
// flying object that carries a big ball in a swarm of small balls. Small
// balls that touch the wall break away with a burst of particles, the big
// ball takes on the tunnel's brightness, particles stream from the vent
// ahead and trail the flying object, and lightning flashes on it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "anim/VelColorTrans.h"
#include "core/VelRef.h"
#include "demo/BaseActivity.h"
#include "math/VelPoint.h"

class CrashTunnelMesh;
struct CrashTunnelRing;
class VelCamera3D;
class VelObject3D;
class VelParticlesEmiterPoint;
class VelParticlesPool;
class SetupReport;
class VelScene3D;
class VelUpdater;

class CrashTunnel : public BaseActivity {
public:
    // Demo resources of the part.
    enum Resource : uint32_t {
        ResourceScene = 30,
        ResourceTunnelTexture = 31,
        ResourceVentilationPool = 32,
        ResourceCrashPool = 33,
        ResourceTrailPool = 34,
        ResourceButterflyMeshes = 24,  // body, then 25 and 26 the wings
    };
    enum Tag : int32_t {
        TagTunnel = 66,
        TagBall = 77,
        TagFirstLightning = 91,
        TagFirstVentilation = 200,
        TagFirstButterfly = 131,
    };
    static constexpr uint32_t kLightnings = 3;
    static constexpr uint32_t kVentilations = 4;
    static constexpr uint32_t kButterflies = 2;

    CrashTunnel();
    ~CrashTunnel() override;

    // What the part could not find in its data, reported once.
    static SetupReport& report();

    // One-time preparation of the loaded tunnel scene.
    static void setupScene(VelScene3D* scene);

    int activated(bool firstTime) override;
    int8_t render(double dt) override;

    void updateVentilation();
    void updateEffects(float dt);
    // One flash and the pause after it; also the pause's finish callback.
    void scheduleLightning(int32_t code = 0, VelUpdater* updater = nullptr);
    // Ends the burst of the timer's crash emitter.
    void crashEmitterTimeout(int32_t code, VelUpdater* updater);

    int8_t currentVentilation() const { return currentVentilation_; }
    VelParticlesEmiterPoint* ventilationEmitter() const { return ventilationEmitter_.get(); }
    VelParticlesEmiterPoint* trailEmitter(uint32_t i) const { return i < 2 ? trailEmitters_[i].get() : nullptr; }
    const std::vector<VelRef<VelParticlesEmiterPoint>>& crashEmitters() const { return crashEmitters_; }
    VelScene3D* scene() const { return scene_.get(); }
    const VelColor1FTrans* ballBrightness() const { return ballBrightness_.get(); }

private:
    void crash(VelObject3D* ball, const CrashTunnelRing* ring, const VelPoint3F& position);

    VelRef<VelCamera3D> camera_;
    VelRef<VelScene3D> scene_;
    VelRef<CrashTunnelMesh> tunnelMesh_;
    VelRef<VelObject3D> tunnelObject_;
    VelRef<VelObject3D> flyingObject_;
    std::unique_ptr<VelColor1FTrans> ballBrightness_;
    VelRef<VelParticlesPool> crashPool_;
    VelRef<VelParticlesPool> ventilationPool_;
    VelRef<VelParticlesPool> trailPool_;
    std::array<VelRef<VelParticlesEmiterPoint>, 2> trailEmitters_;
    VelRef<VelParticlesEmiterPoint> ventilationEmitter_;
    std::array<VelRef<VelObject3D>, kVentilations> ventilationObjects_;
    int8_t currentVentilation_ = -1;
    std::vector<VelRef<VelParticlesEmiterPoint>> crashEmitters_;
    std::array<VelRef<VelObject3D>, kLightnings> lightnings_;
    // The balls that hit the wall this frame; kept to reuse its storage.
    std::vector<VelObject3D*> crashed_;
};

// The credits part: two textured role strips show the credits one after the
// other (scene actions shift their texture sideways) in front of a
// background, while three out-of-focus point clouds turn around them; the
// scene's actions animate the focus plane, the blur distance and a shake.
#pragma once

#include <array>
#include <cstdint>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"

class CreditsRadialObject3D;
class VelCamera3D;
class VelModifiableMesh;
class SetupReport;
class VelScene3D;

class Credits : public BaseActivity {
public:
    enum Resource : uint32_t {
        ResourceScene = 22,
        ResourcePointTexture = 23,
    };
    enum Tag : int32_t {
        TagFirstRadialObject = 301,
        TagRoleBackground = 304,
        TagRole1 = 305,
        TagRole2 = 306,
    };
    // Value indices of the scene actions.
    enum ValueIndex : uint32_t {
        IndexRole1Scroll = 473,
        IndexRole2Scroll = 474,
    };

    Credits();
    ~Credits() override;

    // What the part could not find in its data, reported once.
    static SetupReport& report();

    // One-time preparation of the loaded credits scene.
    static void setupScene(VelScene3D* scene);

    int activated(bool firstTime) override;
    int8_t render(double dt) override;
    // The role scrolls: each value is the strip's absolute texture offset.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    VelScene3D* scene() const { return scene_.get(); }
    CreditsRadialObject3D* radialObject(uint32_t i) const { return i < 3 ? radialObjects_[i].get() : nullptr; }

private:
    VelRef<VelScene3D> scene_;
    VelRef<VelCamera3D> camera_;
    std::array<VelRef<VelModifiableMesh>, 2> roleMeshes_;
    std::array<VelRef<CreditsRadialObject3D>, 3> radialObjects_;
};

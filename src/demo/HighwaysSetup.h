// The one-time preparation of the loaded highways scene: the scrolling
// road, the backdrop with its hole, the cars assembled from template
// parts, the two rows of flare billboards and the two butterflies.
#pragma once

#include <cstdint>

class SetupReport;
class VelMesh;
class VelScene3D;
class VelTexture;

class HighwaysSetup {
public:
    static constexpr uint32_t kSeed = 23071985;
    static constexpr int32_t kBackdropTag = 443;
    static constexpr int32_t kCarTag = 444;
    static constexpr int32_t kFrontWheelsTag = 445;
    static constexpr int32_t kBackWheelsTag = 446;
    static constexpr int32_t kFlareTag = 480;  // + row 1 or 2
    static constexpr int32_t kButterflyTag = 419;  // + 1 or 2
    static constexpr float kFlareWidth = 7.0f;
    static constexpr float kButterflyScale = 2.4f;

    // Butterfly meshes and the flare texture may be null: their steps are
    // left out.
    static void setupScene(VelScene3D* scene, SetupReport& report, VelMesh* body, VelMesh* leftWing,
                           VelMesh* rightWing, VelTexture* flareTexture);
};

// The one-time preparation of the title part's two loaded scenes: the
// boiling outlines of the first scene (four jittered copies of a black
// hull or of a stroke template per outlined object), its five butterflies
// and the hand; the strips and the rows of butterflies of the second.
#pragma once

#include <cstdint>

class SetupReport;
class VelScene3D;

class TitleSetup {
public:
    static constexpr uint32_t kOutlineSeed = 28091974;
    static constexpr int32_t kLeadButterflyTag = 500;
    static constexpr int32_t kOutlinedTag = 777;
    static constexpr int32_t kFirstStripTag = 71;
    static constexpr int32_t kRowButterflyTag = 710;
    static constexpr int kVariants = 4;

    static void setupScene1(VelScene3D* scene, SetupReport& report);
    static void setupScene2(VelScene3D* scene, SetupReport& report);
    static void buildOutlineVariants(VelScene3D* scene, SetupReport& report);
};

/*
 * Prepares a loaded highways scene in a fixed order: road, backdrop, cars, flares, butterflies.
 * Each step finds its objects by name through SetupReport and skips whatever is missing. The
 * road's mesh is wrapped in a modifiable mesh; the backdrop hole becomes a child of the fill; car
 * parts leave the scene and are cloned under each numbered car; each flare row gets a billboard
 * mesh; and the butterflies share scaled meshes and take their flap timing from a randomizer
 * seeded with kSeed.
 */
#include "demo/HighwaysSetup.h"

#include <cstdio>
#include <new>
#include <string>

#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/HighwaysBillboardMesh.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelModifiableMesh.h"
#include "graphics/VelTexture.h"
#include "math/VelRandomizer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// Only the texture-layer part is given to the road's wrapper as its update flags.
constexpr uint16_t kRoadUpdateFlags = VelMesh::PartTextureLayers;

void setupRoad(VelScene3D* scene, SetupReport& report)
{
    VelObject3D* road = report.object(scene, "highway_1");
    VelMesh* source = report.meshOf(road);
    if (!source)
        return;
    // adopt takes the new object's reference; a failed nothrow allocation gives null and leaves
    // the road with its loaded mesh.
    auto wrapper = VelRef<VelModifiableMesh>::adopt(new (std::nothrow) VelModifiableMesh(kRoadUpdateFlags));
    if (!wrapper)
        return;
    wrapper->setSourceMesh(source);
    road->setMesh(wrapper.get());
    if (VelMeshTextureLayer* layer = report.textureLayerOf(road))
        layer->setWrapModes(1, 0);
}

void setupBackdrop(VelScene3D* scene, SetupReport& report)
{
    // The reference keeps the hole alive across removeObject below, whether or not it has been
    // given to the fill.
    VelRef<VelObject3D> hole(report.object(scene, "backdrop_hole"));
    if (hole) {
        hole->disableDepthTest();
        hole->disableDepthWrite();
        hole->setPositionXYZ(0, 0, 0);
    }
    VelObject3D* fill = report.object(scene, "backdrop_fill");
    if (fill) {
        fill->setTag(HighwaysSetup::kBackdropTag);
        fill->disableDepthWrite();
        fill->disableDepthTest();
        fill->setPositionXYZ(-1.8f, -0.21f, 0.42f);
        if (hole)
            fill->addChild(hole.get());
    }
    // After it becomes the fill's child, the hole is taken off the scene's top level; without a
    // fill it is only removed.
    if (hole)
        scene->removeObject(hole.get());
}

void setupCars(VelScene3D* scene, SetupReport& report)
{
    // Clone order on each car: front wheels, back wheels, shadow, light.
    const char* names[] = {"dodge_1_wheels_front", "dodge_1_wheels_back", "dodge_1_shadow", "dodge_1_light"};
    // The templates are taken out of the scene, and these references keep them alive; from then on
    // they exist only as clones under each car.
    VelRef<VelObject3D> templates[4];
    for (int i = 0; i < 4; ++i) {
        templates[i].set(report.object(scene, names[i]));
        if (templates[i])
            scene->removeObject(templates[i].get());
    }
    if (templates[0])
        templates[0]->setTag(HighwaysSetup::kFrontWheelsTag);
    if (templates[1])
        templates[1]->setTag(HighwaysSetup::kBackWheelsTag);
    if (templates[3]) {
        templates[3]->disableDepthWrite();
        templates[3]->setColorRGB(0.5f, 0.5f, 0.5f);
    }
    // Every consecutive name from "dodge_1" (no 8-bit wrap back to 0).
    for (uint32_t k = 1;; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "dodge_%u", k);
        // dodge_1 is looked up as required and later names as optional, so the first missing name
        // ends the loop. Example: dodge_1 to dodge_4 give four cars, and the loop stops at
        // dodge_5.
        VelObject3D* car = k == 1 ? report.object(scene, name) : report.optionalObject(scene, name);
        if (!car)
            break;
        car->setTag(HighwaysSetup::kCarTag);
        for (auto& t : templates) {
            if (!t)
                continue;
            // Only for dodge_1 is each template moved back by the car's position before cloning;
            // the templates stay moved for every later car.
            if (k == 1 && car->position())
                t->translateBack(car->position());
            VelObject3D* copy = t->clone(0, 0);
            if (copy) {
                car->addChild(copy);
                // The clone's own reference is released once the car holds it as a child.
                velRelease(copy);
            }
        }
    }
}

void setupFlares(VelScene3D* scene, SetupReport& report, VelTexture* texture)
{
    // Rows 1 and 2 get the tags 481 and 482.
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "background_flares_%d", i);
        VelObject3D* row = report.object(scene, name);
        VelMesh* points = report.meshOf(row);
        if (!points)
            continue;
        auto billboard = VelRef<HighwaysBillboardMesh>::adopt(
            new (std::nothrow) HighwaysBillboardMesh(points, HighwaysSetup::kFlareWidth));
        // A row whose billboard can't be made or built keeps its original mesh and tag.
        if (!billboard || billboard->build() < 0)
            continue;
        if (texture) {
            billboard->allocTextures(1);
            billboard->setTexture(0, texture);
        }
        row->setMesh(billboard.get());
        row->setTag(HighwaysSetup::kFlareTag + i);
        row->setSharesMeshColors(true);
        row->disableDepthTest();
        row->disableDepthWrite();
        row->setFaceVisibility(true, true);
        row->setBlending(VelObject3D::BlendAdditive);
    }
}

}  // namespace

void HighwaysSetup::setupScene(VelScene3D* scene, SetupReport& report, VelMesh* body, VelMesh* leftWing,
                               VelMesh* rightWing, VelTexture* flareTexture)
{
    if (!scene)
        return;
    // Only the butterflies draw from this randomizer, two values each (flap period, flight
    // radius). If butterfly_1 is missing, butterfly_2 gets the first two draws.
    VelRandomizer random(kSeed);
    setupRoad(scene, report);
    setupBackdrop(scene, report);
    setupCars(scene, report);
    // Each billboard build restarts the shared sequence at its own seed;
    // the butterflies' values continue after the last one's draws.
    setupFlares(scene, report, flareTexture);
    // The three scaled meshes are made once and shared by both butterflies.
    constexpr float s = kButterflyScale;
    VelRef<VelMesh> meshes[3] = {ButterflyObject3D::scaledCopy(body, s), ButterflyObject3D::scaledCopy(leftWing, s),
                                 ButterflyObject3D::scaledCopy(rightWing, s)};
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "butterfly_%d", i);
        ButterflyObject3D* b = report.butterfly(scene, name);
        if (!b)
            continue;
        b->setMeshes(meshes[0].get(), meshes[1].get(), meshes[2].get());
        const float seconds = random.nextFloatBetween(0.09f, 0.12f);
        // The wings flap about Y between -75 and 75 over a period drawn between 0.09 and 0.12
        // seconds; the tags are 420 and 421.
        b->setFlapParameters(VelObject3D::PropertyRotationY, seconds, -75, 75);
        b->setFlightRadius(random.nextFloatBetween(0.06f, 0.08f));
        b->setTag(kButterflyTag + i);
    }
}

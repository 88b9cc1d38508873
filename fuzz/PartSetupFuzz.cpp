// The parts' scene preparation on arbitrary scene text: the document is
// loaded once with each part's scene delegate, the matching set-up runs
// on it with small meshes and a texture made in memory (one mesh without
// normals or texture layer, one of no vertices), the butterflies start,
// and the scene takes ten update steps without drawing. A GL context is
// opened once, since object updates compose their matrices on GL.
#include <SDL.h>
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/VelActivity.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelSceneDelegate.h"
#include "demo/Greetings.h"
#include "demo/GreetingsSceneDelegate.h"
#include "demo/HighwaysSceneDelegate.h"
#include "demo/HighwaysSetup.h"
#include "demo/Scream.h"
#include "demo/ScreamSceneDelegate.h"
#include "demo/SetupReport.h"
#include "demo/TitleScene1Delegate.h"
#include "demo/TitleScene2Delegate.h"
#include "demo/TitleSetup.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelRandomizer.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

constexpr double kSteps[] = {0.016, 0.25, 0.0, 1.0, 0.1, 0.033, 0.5, 0.016, 2.0, 0.01};

bool openGL()
{
    static const bool ok = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_Window* window = SDL_CreateWindow("fuzz", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !SDL_GL_CreateContext(window))
            return false;
        defaultTextureShareMode = VelShareShareable;
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        VelRandomizer::initShared(true, 1);
        static VelActivity* activity = new VelActivity;
        VelActivity::setCurrent(activity);
        return true;
    }();
    return ok;
}

VelRef<VelMesh> mesh(uint32_t n, bool full)
{
    auto m = VelRef<VelMesh>::adopt(new VelMesh);
    m->allocVertices(n);
    for (uint32_t i = 0; i < n; ++i)
        m->vertices()[i].set(float(i), float(i % 2), 0.5f);
    if (full && n) {
        m->allocVertexNormals(n);
        m->allocTextureLayers(1);
        m->textureLayer(0)->allocUVs(n);
    }
    return m;
}

void run(const cJSON* root, int part)
{
    TitleScene1Delegate title1;
    TitleScene2Delegate title2;
    HighwaysSceneDelegate highways;
    ScreamSceneDelegate scream;
    CrashTunnelSceneDelegate tunnel;
    GreetingsSceneDelegate greetings;
    VelScene3DDelegate* delegates[] = {&title1, &title2, &highways, &scream, &tunnel, &greetings};
    auto scene = VelRef<VelScene3D>::adopt(new VelScene3D);
    scene->setDelegate(delegates[part]);
    scene->fromJSON(root);
    scene->setDelegate(nullptr);

    SetupReport report("fuzz");
    auto body = mesh(3, true), wing = mesh(4, false), empty = mesh(0, false);
    auto texture = VelRef<VelTexture>::adopt(new VelTexture);
    switch (part) {
    case 0:
        TitleSetup::setupScene1(scene.get(), report);
        break;
    case 1:
        TitleSetup::setupScene2(scene.get(), report);
        break;
    case 2:
        HighwaysSetup::setupScene(scene.get(), report, body.get(), wing.get(), empty.get(), texture.get());
        break;
    case 3:
        Scream::setupScene(scene.get());
        break;
    case 4:
        CrashTunnel::setupScene(scene.get());
        break;
    default:
        Greetings::setupScene(scene.get());
        break;
    }
    for (VelObject3D* object : scene->objects())
        if (auto* b = dynamic_cast<ButterflyObject3D*>(object))
            b->startAnimations();
    VelObjectUpdateManager* manager = VelActivity::current()->updateManager(true);
    for (double dt : kSteps) {
        manager->update(nullptr, dt);
        scene->update(nullptr, dt);
        scene->updateObjects(nullptr, nullptr, nullptr, float(dt));
    }
    for (VelObject3D* object : scene->objects())
        if (auto* b = dynamic_cast<ButterflyObject3D*>(object))
            b->stopAnimations();
    manager->update(nullptr, 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!openGL())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* root = cJSON_Parse(text.c_str());
    if (!root)
        return 0;
    for (int part = 0; part < 6; ++part)
        run(root, part);
    cJSON_Delete(root);
    // The parts' own reports keep what they saw: forget it, so the run
    // keeps no growing list.
    for (SetupReport* report : {&Scream::report(), &CrashTunnel::report(), &Greetings::report()})
        report->clear();
    return 0;
}

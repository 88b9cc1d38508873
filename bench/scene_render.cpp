// Rendering benchmark of the 3-D scene layer. The scene, built in code and
// the same on every run:
// - A hidden 1280 x 720 window with a GL 2.1 compatibility context (SDL's
//   offscreen driver unless SDL_VIDEODRIVER names another), display size
//   1280 x 720, a current matrix stack saving the modelview.
// - One VelCamera3D at the origin looking down -z: fovY 45 degrees, near 1,
//   far 100, view frustum feature on (objects are culled by their bounding
//   spheres), viewport the whole window.
// - N objects in a grid of up to 20 columns, 3 units apart, centred on the
//   view axis, 60 units in front of the camera. Each draws one UV sphere of
//   radius 1 with s x s segments (rings x sectors, 2 s^2 triangles: s = 16
//   gives 512, s = 50 gives 5000), with vertex normals, texture
//   coordinates and one texture layer, alpha blending (the objects' default),
//   back faces culled, depth test GL_LESS with depth writes.
// - One 256 x 256 RGBA texture made in code (an 8 x 8 checker of two
//   colours), mipmapped with GL_LINEAR_MIPMAP_NEAREST / GL_LINEAR, default
//   texture flags (shareable, mipmapped), wrap repeat.
// - Lit (lit = 1): one VelLightDirectional, direction (-0.3, -0.5, -0.8),
//   ambient 0.2, through a VelLightingManager; the objects are marked lit,
//   so their vertex colours (3 floats a vertex) are rebuilt every frame.
//   Unlit (lit = 0): no vertex colours, the plain colour white.
// - Every object turns 1 degree about y and 0.5 about x each frame.
// One iteration is one frame with dt = 1/60 s: clear colour and depth, the
// scene update, applyProjection, updateObjects, applyViewMatrix,
// renderObjects, then (present = 0) glFinish, so each frame is measured
// alone, or (present = 1) a buffer swap without glFinish, as a program shows
// its frames: the driver may still draw one frame while the next is built,
// and one glFinish after the last frame counts the work left over. Swaps do
// not wait for a display refresh. Counters: fps, engine_ms = update_ms
// (scene and object update: matrices, lighting, culling) + submit_ms (view
// matrix and renderObjects until the last draw call returns, driver work
// inside the calls included), frame_ms, cpu_ms (this thread's CPU time).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "BenchContext.h"
#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "scene/VelCamera3D.h"
#include "scene/VelLightDirectional.h"
#include "scene/VelLightingManager.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

VelRef<VelTexture> checkerTexture()
{
    auto texture = VelRef<VelTexture>::adopt(new VelTexture);
    texture->setFlags(VelTexture::FlagShareable | VelTexture::FlagMipmapped);
    texture->setFormatCode(VelTexture::FormatRGBA);
    texture->allocatePixels(256, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            const uint8_t rgba[4] = {uint8_t(light ? 230 : 40), uint8_t(light ? 200 : 90), uint8_t(light ? 60 : 160), 255};
            texture->setPixelBytes(x, y, rgba);
        }
    return texture;
}

// A UV sphere of radius 1 with s rings and s sectors: 2 s^2 triangles.
VelRef<VelMesh> uvSphere(uint32_t s, VelTexture* texture)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    const uint32_t columns = s + 1;
    const uint32_t vertices = columns * (s + 1);
    mesh->allocVertices(vertices);
    mesh->allocVertexNormals(vertices);
    mesh->allocTextureLayers(1);
    VelMeshTextureLayer* layer = mesh->textureLayer(0);
    layer->allocUVs(vertices);
    layer->setTexIndex(0);
    for (uint32_t r = 0; r <= s; ++r) {
        const float theta = float(M_PI) * float(r) / float(s);
        for (uint32_t c = 0; c <= s; ++c) {
            const float phi = 2.0f * float(M_PI) * float(c) / float(s);
            const VelPoint3F p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const uint32_t i = r * columns + c;
            mesh->vertices()[i] = p;
            mesh->vertexNormals()[i] = p;
            layer->uvs()[i].set(float(c) / float(s), 1.0f - float(r) / float(s));
        }
    }
    mesh->allocTriangles(2 * s * s);
    uint32_t t = 0;
    for (uint32_t r = 0; r < s; ++r)
        for (uint32_t c = 0; c < s; ++c) {
            const uint32_t a = r * columns + c, b = a + columns;
            mesh->triangles()[t++].set(a, a + 1, b);
            mesh->triangles()[t++].set(a + 1, b + 1, b);
        }
    mesh->allocTextures(1);
    mesh->setTexture(0, texture);
    return mesh;
}

double millis(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double threadCpuMillis()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

void sceneRender(benchmark::State& state)
{
    if (!openBenchContext(kWidth, kHeight)) {
        state.SkipWithError("no GL context");
        return;
    }
    const uint32_t objects = uint32_t(state.range(0));
    const uint32_t triangles = uint32_t(state.range(1));
    const bool lit = state.range(2) != 0;
    const bool swap = state.range(3) != 0;
    const uint32_t segments = uint32_t(std::lround(std::sqrt(triangles / 2.0)));

    VelDevice::instance()->setDisplaySize(kWidth, kHeight);
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
    auto camera = VelRef<VelCamera3D>::adopt(new VelCamera3D(VelCamera::FlagViewFrustum));
    camera->fitToDisplay();
    camera->setClipPlanes(1, 100);
    camera->setFovY(45);
    VelCamera::setCurrent(camera.get());

    VelRef<VelTexture> texture = checkerTexture();
    VelRef<VelMesh> sphere = uvSphere(segments, texture.get());
    VelScene3D scene;
    const uint32_t columns = std::min<uint32_t>(objects, 20);
    const uint32_t rows = (objects + columns - 1) / columns;
    for (uint32_t i = 0; i < objects; ++i) {
        auto object = VelRef<VelObject3D>::adopt(new VelObject3D);
        object->setMesh(sphere.get());
        object->setCollisionSpheres(2);
        object->setPositionXYZ((float(i % columns) - (columns - 1) * 0.5f) * 3.0f,
                               (float(i / columns) - (rows - 1) * 0.5f) * 3.0f, -60.0f);
        if (lit)
            object->enableLightingRecursive();
        scene.addObject(object.get());
    }
    auto light = VelRef<VelLightDirectional>::adopt(new VelLightDirectional);
    const VelPoint3F direction(-0.3f, -0.5f, -0.8f);
    light->setDirection(&direction);
    light->setAmbient(0.2f);
    auto lights = VelRef<VelLightingManager>::adopt(new VelLightingManager);
    lights->addLight(light.get());

    static int64_t printedFor = -1;
    const int64_t sceneKey = state.range(0) * 100000 + state.range(1) * 10 + state.range(2);
    if (printedFor != sceneKey)
        std::printf("scene: %u objects, %u triangles each (%u in all), %s, texture 256x256 mipmapped\n", objects,
                2 * segments * segments, objects * 2 * segments * segments, lit ? "lit" : "unlit");
    printedFor = sceneKey;

    double update = 0, submit = 0, frame = 0, cpu = 0;
    for (auto _ : state) {
        const double cpu0 = threadCpuMillis();
        const auto t0 = std::chrono::steady_clock::now();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (VelObject3D* o : scene.objects()) {
            o->rotateY(1.0f);
            o->rotateX(0.5f);
        }
        scene.update(nullptr, kDt);
        camera->applyProjection();
        const auto t1 = std::chrono::steady_clock::now();
        scene.updateObjects(nullptr, lit ? lights.get() : nullptr, nullptr, kDt);
        const auto t2 = std::chrono::steady_clock::now();
        camera->applyViewMatrix();
        scene.renderObjects();
        const auto t3 = std::chrono::steady_clock::now();
        if (swap)
            swapBenchContext();
        else
            glFinish();
        const auto t4 = std::chrono::steady_clock::now();
        update += millis(t2 - t1);
        submit += millis(t3 - t2);
        frame += millis(t4 - t0);
        cpu += threadCpuMillis() - cpu0;
    }
    if (swap) {
        const auto t0 = std::chrono::steady_clock::now();
        glFinish();
        frame += millis(std::chrono::steady_clock::now() - t0);
    }
    const double n = double(state.iterations());
    state.counters["update_ms"] = update / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["engine_ms"] = (update + submit) / n;
    state.counters["frame_ms"] = frame / n;
    state.counters["cpu_ms"] = cpu / n;
    state.counters["fps"] = frame > 0 ? 1000.0 * n / frame : 0.0;

    scene.clear();
    VelCamera::releaseCurrent();
    VelMatrixStack::releaseCurrent();
}

}  // namespace

BENCHMARK(sceneRender)
    ->ArgNames({"objects", "triangles", "lit", "present"})
    ->Args({200, 512, 1, 0})
    ->Args({200, 512, 0, 0})
    ->Args({20, 5000, 1, 0})
    ->Args({200, 512, 1, 1})
    ->Args({200, 512, 0, 1})
    ->Args({20, 5000, 1, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

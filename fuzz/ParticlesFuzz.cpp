// VELPAR reading on arbitrary text, with a texture folder holding one tiny
// TGA. An accepted pool is written and read back into a second pool; both
// evaluate every layer's keys around the life time, take a point emitter,
// step a few fixed frames and build one frame's quads on the CPU. No GL:
// textures are read but never uploaded.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/VelTextureContainer.h"
#include "math/VelColor4F.h"
#include "math/VelRandomizer.h"
#include "scene/VelParticlesEmiterPoint.h"
#include "scene/VelParticlesPool.h"
#include "scene/VelParticlesSystem.h"

namespace {

// A folder with t.tga, made once; the pool file is taken to live there.
const std::string& particleFilePath()
{
    static const std::string path = [] {
        defaultTextureShareMode = VelShareShareable;
        VelRandomizer::initShared(true, 7);
        char pattern[] = "/tmp/fuzz_particles-XXXXXX";
        std::string dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30};
        if (FILE* f = std::fopen((dir + "t.tga").c_str(), "wb")) {
            std::fwrite(tga, 1, sizeof tga, f);
            std::fclose(f);
        }
        return dir + "fuzz.vpr";
    }();
    return path;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void exercise(VelParticlesPool* pool)
{
    const float life = pool->lifeTime();
    const float ages[] = {-1.0f, 0.0f, 0.5f * life, life, life + 1.0f};
    for (uint8_t i = 0; i < 2; ++i) {
        const VelParticlesLayer* layer = pool->layer(i);
        if (!layer)
            continue;
        for (float age : ages) {
            VelColor4F color;
            layer->colorAt(age, &color);
            layer->sizeAt(age);
            const int32_t frame = layer->textureFrameAt(age);
            check(frame >= -1 && frame <= UINT16_MAX);
        }
    }
    auto* emitter = new VelParticlesEmiterPoint();
    emitter->setPool(pool);
    pool->start();
    for (int step = 0; step < 4; ++step)
        pool->update(nullptr, 0.25);
    check(pool->liveCount() >= 0 && pool->liveCount() <= pool->maxParticles());
    static const double view[16] = {0.8, 0.0, -0.6, 0.0, 0.0, 1.0, 0.0, 0.0, 0.6, 0.0, 0.8, 0.0, 0.0, 0.0, -5.0, 1.0};
    for (uint8_t i = 0; i < 2; ++i)
        check(pool->buildLayerQuads(i, view) <= pool->liveCount());
    velRelease(emitter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = particleFilePath();
    cJSON* json = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    if (!json)
        return 0;
    auto* system = new VelParticlesSystem();
    auto* pool = new VelParticlesPool();
    check(pool->fromJSON(json, path.c_str()) == 0);
    cJSON_Delete(json);

    cJSON* written = pool->toJSON();
    auto* back = new VelParticlesPool();
    check(back->fromJSON(written, path.c_str()) == 0);
    cJSON_Delete(written);
    check(back->maxParticles() == pool->maxParticles());
    check(back->frameCount() == (pool->frameCount() ? pool->frameCount() : 1));
    check((back->texture() != nullptr) == (pool->texture() != nullptr));

    system->update(nullptr, 0.0);
    exercise(pool);
    exercise(back);
    velRelease(pool);
    velRelease(back);
    delete system;
    check(VelParticlesSystem::pools().empty());
    return 0;
}

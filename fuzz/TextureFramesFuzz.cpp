// VELTFR reading on arbitrary text, with the frame file in a folder
// holding one tiny TGA, then every corner and pivot setter with awkward
// numbers. Nothing may stay in the texture container afterwards.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>

#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureAnimFramer.h"
#include "graphics/VelTextureContainer.h"

namespace {

// A folder with t.tga (2 x 2); textures are read but never uploaded.
const std::string& framePath()
{
    static const std::string path = [] {
        defaultTextureShareMode = VelShareShareable;
        char pattern[] = "/tmp/fuzz_texture_frames-XXXXXX";
        const std::string dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        const unsigned char tga[] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0, 1, 2, 3, 4};
        if (FILE* f = std::fopen((dir + "t.tga").c_str(), "wb")) {
            std::fwrite(tga, 1, sizeof tga, f);
            std::fclose(f);
        }
        return dir + "frames.vtf";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = framePath();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    if (!json)
        return 0;
    auto* framer = new VelTextureAnimFramer;
    framer->fromJSON(json, path.c_str());
    const float awkward[] = {0.0f, -1.0f, 0.5f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (uint32_t i = 0; i < framer->frameCount() && i < 8; ++i) {
        VelTextureAnimFrame* frame = framer->textureFrameAt(i);
        if (!frame)
            continue;
        for (float v : awkward) {
            for (int8_t k = -1; k <= 4; ++k) {
                frame->setTexCoord(k, v, -v);
                frame->setPixelTexCoord(k, v, v);
                frame->setPixelTexCoordX(k, -v);
                frame->setPixelTexCoordY(k, v);
            }
            frame->setPivot(v, -v);
            frame->setPixelPivot(int16_t(i * 7), -32768);
            framer->setFramePixelPivotX(i, 32767);
        }
        frame->resetTexCoords();
    }
    cJSON* out = framer->toJSON();
    cJSON_Delete(out);
    velRelease(framer);
    cJSON_Delete(json);
    if (!textureContainer().empty())
        std::abort();
    return 0;
}

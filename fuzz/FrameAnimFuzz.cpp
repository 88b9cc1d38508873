// The frame animation reader on arbitrary bytes, then the animation played
// for a bounded number of steps: through the controller forward,
// backward, ping-pong and endless, and through every numeric key-frame
// updater. The reader's faults show in playback, not in reading.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "anim/VelFrameAnim.h"
#include "anim/VelFrameAnimController.h"
#include "anim/VelKeyFrameUpdaters.h"

namespace {

constexpr float kSteps[] = {0.016f, 0.25f, 0.0f, 3.0f, 0.1f};

std::string printed(const VelFrameAnim* anim)
{
    cJSON* json = anim->toJSON(true);
    char* text = json ? cJSON_PrintUnformatted(json) : nullptr;
    std::string result = text ? text : "";
    cJSON_free(text);
    cJSON_Delete(json);
    return result;
}

void playController(VelFrameAnim* anim, bool backward, bool pingPong, bool endless)
{
    VelFrameAnimController controller;
    controller.enableProgress();
    if (pingPong)
        controller.setPingPong();
    if (endless)
        controller.setEndless();
    else
        controller.setNumLoops(3);
    if (backward)
        controller.playBackward();
    controller.setFrameAnim(anim);
    for (int i = 0; i < 40; ++i) {
        const int8_t r = controller.update(kSteps[i % 5]);
        if (r < 0 || r > 6)
            std::abort();
        (void)controller.currentKey();
        (void)controller.nextKey();
    }
}

template <typename U>
void playUpdater(VelFrameAnim* anim)
{
    U updater;
    updater.setFrameAnim(anim);
    updater.controller()->setPingPong();
    for (int i = 0; i < 30; ++i)
        updater.update(nullptr, kSteps[i % 5]);
    updater.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cJSON* root = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    auto* anim = new VelFrameAnim;
    anim->fromJSON(root);
    cJSON_Delete(root);

    // What is written reads back to the same text (key times round-trip
    // up to 8192.004 s).
    const std::string text = printed(anim);
    bool timesRoundTrip = true;
    for (uint32_t i = 0; i < anim->keyCount(); ++i)
        timesRoundTrip = timesRoundTrip && anim->keyTimeAt(i) <= 8192.0f;
    if (!text.empty() && timesRoundTrip) {
        cJSON* again = cJSON_Parse(text.c_str());
        VelFrameAnim reread;
        reread.fromJSON(again);
        cJSON_Delete(again);
        if (printed(&reread) != text)
            std::abort();
    }

    for (int mode = 0; mode < 8; ++mode)
        playController(anim, mode & 1, mode & 2, mode & 4);
    playUpdater<VelColor1FFrameAnimUpdater>(anim);
    playUpdater<VelColor3FFrameAnimUpdater>(anim);
    playUpdater<VelColor4FFrameAnimUpdater>(anim);
    playUpdater<VelPoint1FFrameAnimUpdater>(anim);
    playUpdater<VelPoint2FFrameAnimUpdater>(anim);
    playUpdater<VelPoint3FFrameAnimUpdater>(anim);
    playUpdater<VelPoint1IFrameAnimUpdater>(anim);
    playUpdater<VelPoint1UBFrameAnimUpdater>(anim);
    velRelease(anim);
    return 0;
}

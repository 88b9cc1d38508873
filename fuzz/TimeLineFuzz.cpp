// The time line reader on arbitrary bytes, written back, then updated a
// bounded number of times while its listeners remove and insert points
// as they are notified.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>

#include "anim/VelTimeLine.h"

namespace {

// Removes the announced point, every third time also the next tag, and
// inserts points ahead of the clock and behind the last fired point;
// checks that the point it is given is the one announced. (A listener
// that kept adding points the clock has already passed would keep the
// walk going for ever, as any self-feeding listener would.)
struct EditingListener : VelObject {
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override
    {
        const auto* point = static_cast<const VelTimePoint*>(value);
        if (code != VelTimeLine::kMessagePoint || !point || point->tag != index)
            std::abort();
        auto* line = static_cast<VelTimeLine*>(sender);
        ++calls;
        line->removePointsWithTag(index);
        if (calls % 3 == 0)
            line->removePointsWithTag(index + 1);
        if (calls % 2 == 0)
            line->insertPoint(index + 7, this, 0, line->time() + 0.25);
        if (const VelTimePoint* current = line->currentPoint())
            line->insertPoint(index + 9, nullptr, 0, current->time - 1.0);
    }
    int calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cJSON* root = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    auto* line = new VelTimeLine;
    line->fromJSON(root);
    cJSON_Delete(root);

    cJSON* written = line->toJSON(true);
    char* text = written ? cJSON_PrintUnformatted(written) : nullptr;
    cJSON_free(text);
    cJSON_Delete(written);

    auto* listener = new EditingListener;
    line->setListener(listener);
    if (line->pointCount() > 0)
        line->pointAt(0)->listener.set(listener);
    for (int i = 0; i < 64; ++i) {
        line->update(nullptr, i % 7 == 0 ? 2.5 : 0.05);
        if (line->currentIndex() >= static_cast<int32_t>(line->pointCount()))
            std::abort();
    }
    line->uniqueTags();
    velRelease(line);
    velRelease(listener);
    return 0;
}

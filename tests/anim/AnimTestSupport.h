// Shared pieces of the animation suites: a target that records every
// message with the floats its value holds, and a fixture with a current
// activity whose update manager the tests step by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"
#include "support/AppTestDoubles.h"

namespace animtest {

struct Delivery {
    uint32_t code;
    uint32_t index;
    std::vector<float> values;
    const void* value;
};

// Turns a delivered value into floats.
using ValueReader = std::function<std::vector<float>(const void*)>;

// n consecutive floats: one-value updaters, points, sizes, quaternions.
inline ValueReader floats(int n)
{
    return [n](const void* v) {
        const auto* f = static_cast<const float*>(v);
        return std::vector<float>(f, f + n);
    };
}

// Colour objects (they carry a virtual table): their components.
template <typename Color>
ValueReader colorComponents()
{
    return [](const void* v) {
        const auto* c = static_cast<const Color*>(v);
        if constexpr (Color::kCount == 3)
            return std::vector<float>{c->red(), c->green(), c->blue()};
        else
            return std::vector<float>{c->red(), c->green(), c->blue(), c->alpha()};
    };
}

// Logs every message with the value as the reader sees it then.
struct RecordingTarget : VelObject {
    explicit RecordingTarget(int n = 1) : read(floats(n)) {}
    explicit RecordingTarget(ValueReader reader) : read(std::move(reader)) {}
    void handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value) override
    {
        log.push_back({code, index, value ? read(value) : std::vector<float>{}, value});
    }
    std::vector<float> lastValues() const { return log.empty() ? std::vector<float>{} : log.back().values; }

    ValueReader read;
    std::vector<Delivery> log;
};

class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override { VelActivity::setCurrent(activity.get()); }
    void TearDown() override { VelActivity::setCurrent(nullptr); }

    VelObjectUpdateManager* manager() { return activity->updateManager(true); }
    // One pass of the current activity's manager.
    void step(double dt) { manager()->update(nullptr, dt); }
    bool managerHolds(const VelObject* updater) { return manager()->indexOfUpdater(updater) >= 0; }

    VelRef<apptest::LoggingActivity> activity =
        VelRef<apptest::LoggingActivity>::adopt(new apptest::LoggingActivity("anim", nullptr));
};

}  // namespace animtest

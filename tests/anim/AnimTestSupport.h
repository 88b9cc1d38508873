// Shared pieces of the animation suites: a target that records every
// message with the floats its value holds, and a fixture with a current
// activity whose update manager the tests step by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

// Copies `floats` floats from every non-null value it receives.
struct RecordingTarget : VelObject {
    explicit RecordingTarget(int floats = 1) : floats(floats) {}
    void handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value) override
    {
        Delivery d{code, index, {}, value};
        if (value) {
            d.values.resize(static_cast<size_t>(floats));
            std::memcpy(d.values.data(), value, sizeof(float) * static_cast<size_t>(floats));
        }
        log.push_back(d);
    }
    std::vector<float> lastValues() const { return log.empty() ? std::vector<float>{} : log.back().values; }

    int floats;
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

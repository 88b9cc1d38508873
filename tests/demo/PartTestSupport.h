// What the part tests share: a resource manager that hands out objects a
// test made instead of reading files, and a GL fixture that sets up what
// the application would (display size, matrix stack, particle system, a
// seeded shared randomizer, the shared resource manager) and steps a part.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/VelActivity.h"
#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "demo/CrashTunnel.h"
#include "demo/Credits.h"
#include "demo/Greetings.h"
#include "demo/SetupReport.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelParticlesSystem.h"
#include "support/GLTestContext.h"

namespace veltest {

class FakeResources : public VelResourceManager {
public:
    FakeResources()
    {
        std::string list = "{\"resources\": [";
        for (uint32_t i = 0; i < kResourceCount; ++i)
            list += std::string(i ? "," : "") + "{\"file_name\": \"none\", \"type\": \"texture\"}";
        list += "]}";
        loadResourceListFromText(list.c_str(), list.size());
    }
    void put(uint32_t index, VelObject* object) { objects_[index].set(object); }

    VelObject* load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate*) override
    {
        auto found = objects_.find(index);
        if (found == objects_.end() || !entry)
            return nullptr;
        entry->setObject(found->second.get());
        return found->second->retain();
    }
    int32_t prepare(uint32_t, VelResourceEntry* entry) override
    {
        if (!entry || !entry->object())
            return -100;
        entry->setPrepared(true);
        return 0;
    }

private:
    std::map<uint32_t, VelRef<VelObject>> objects_;
};

class PartTest : public GLTest {
protected:
    static std::array<SetupReport*, 3> partReports()
    {
        return {&CrashTunnel::report(), &Credits::report(), &Greetings::report()};
    }
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override
    {
        GLTest::SetUp();
        VelDevice::instance()->setDisplaySize(kGLWindowSize, kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        particles_ = std::make_unique<VelParticlesSystem>();
        VelRandomizer::initShared(true, 4242);
        resources_ = std::make_unique<FakeResources>();
        sharedResourceManager = resources_.get();
        for (SetupReport* report : partReports())
            report->clear();
    }
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        sharedResourceManager = nullptr;
        resources_.reset();
        VelCamera::releaseCurrent();
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
        VelMatrixStack::releaseCurrent();
        particles_.reset();
        VelRandomizer::releaseShared();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    // Makes the part current (its first activation) and renders its first
    // frame, which the activity skips.
    void start(VelActivity* part)
    {
        VelActivity::setCurrent(part);
        part->render(kFrame);
    }
    // Frames of the given length, each checked for GL errors and for the
    // state every drawn frame leaves behind.
    void step(VelActivity* part, int frames, double dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) {
            part->render(dt);
            ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "frame " << i;
            GLboolean depthWrites = GL_FALSE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            GLint depthFunc = 0, unit = 0;
            glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
            glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
            ASSERT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "frame " << i;
            ASSERT_TRUE(depthWrites) << "frame " << i;
            ASSERT_EQ(depthFunc, GL_LESS) << "frame " << i;
            ASSERT_EQ(unit, GL_TEXTURE0) << "frame " << i;
            ASSERT_FALSE(glIsEnabled(GL_COLOR_ARRAY)) << "frame " << i;
            ASSERT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << "frame " << i;
            ASSERT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "frame " << i;
            ASSERT_EQ(VelMatrixStack::current()->depth(), 0u) << "frame " << i;
        }
    }

    std::unique_ptr<VelParticlesSystem> particles_;
    std::unique_ptr<FakeResources> resources_;
};

}  // namespace veltest

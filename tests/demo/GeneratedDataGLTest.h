// The GL fixture over the generated data set: a display of the suite's
// size, settings in a temporary directory, fresh preferences, and the
// demo's resource manager over data/ of the build tree as the shared one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/VelDevice.h"
#include "demo/AppPreferences.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "io/VelFilePath.h"
#include "io/VelResourceManager.h"
#include "support/GLTestContext.h"
#include "support/TempConfigHome.h"

namespace demotest {

class GeneratedDataGLTest : public veltest::GLTest {
protected:
    GeneratedDataGLTest(float width, float height) : width_(width), height_(height) {}

    void SetUp() override
    {
        veltest::GLTest::SetUp();
        VelDevice::instance()->setDisplaySize(width_, height_);
        AppPreferences::create();
        savedData_ = dataDirectory;
        setDataDirectory(WINGDRIFT_DATA_PARENT);
        registerResourceTypes();
        resources = new ResourcesManager();
        ASSERT_EQ(resources->loadResourceList(), 0);
        sharedResourceManager = resources;
    }
    void TearDown() override
    {
        sharedResourceManager = nullptr;
        delete resources;
        resources = nullptr;
        setDataDirectory(savedData_.c_str());
        AppPreferences::destroy();
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
    }

    veltest::TempConfigHome config;
    // A suite may swap in a manager of its own; TearDown deletes this one.
    ResourcesManager* resources = nullptr;

private:
    float width_;
    float height_;
    std::string savedData_;
};

}  // namespace demotest

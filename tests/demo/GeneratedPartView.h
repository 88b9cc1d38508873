// The GL fixture of the checks that run parts on the generated data and
// measure what the viewer sees: skipped without data, the frames saved into
// a folder of the suite's for a look, optionally with set-up misses failing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PartRun.h"
#include "demo/SetupReport.h"
#include "support/GLTestContext.h"

namespace demotest {

class GeneratedPartView : public veltest::GLTest {
protected:
    GeneratedPartView(std::string shots, bool strict) : shots_(std::move(shots)), strict_(strict) {}

    void SetUp() override
    {
        GLTest::SetUp();
        if (PartRun::generatedDataRoot().empty())
            GTEST_SKIP() << "no generated data";
        if (strict_)
            SetupReport::setStrict(true);
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override
    {
        if (strict_)
            SetupReport::setStrict(false);
    }

private:
    std::string shots_;
    bool strict_;
};

}  // namespace demotest

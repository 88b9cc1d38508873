// One hidden SDL window with a GL compatibility context per test
// executable (offscreen driver in CI), made current on first use.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace veltest {

// Creates the window and context on first call; true when a context is current.
bool ensureGLContext();
// Width and height of the window's drawable; tests draw into small viewports.
constexpr int kGLWindowSize = 64;
// Reads the RGBA pixel at (x, y), bottom-left origin.
void readPixel(int x, int y, unsigned char rgba[4]);

// Fixture for tests that call GL: the context is current and the
// commonly touched state is back at its defaults before each test.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A fresh directory under the system temporary folder, removed with its
// contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace veltest

// Helpers for the text suites: units from ASCII literals and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/VelStringU16.h"

namespace texttest {

using Units = std::vector<uint16_t>;

inline Units units(const std::string& ascii)
{
    return Units(ascii.begin(), ascii.end());
}

inline Units unitsOf(const VelStringU16& text)
{
    return text.units() ? Units(text.units(), text.units() + text.unitCount()) : Units();
}

// The units of one line of a (split) string as ASCII.
inline std::string lineText(VelStringU16& text, uint32_t line)
{
    uint32_t length = 0;
    const uint16_t* u = text.lineUnits(line, &length);
    return u ? std::string(u, u + length) : std::string();
}

}  // namespace texttest

#include <gtest/gtest.h>

#include "graphics/VelTextureContainer.h"
#include "text/VelFont.h"

namespace texttest {

inline std::string fixture(const std::string& name)
{
    return std::string(VEL_FIXTURES_DIR) + "/" + name;
}

// The registries hold raw pointers LeakSanitizer cannot follow: every test
// must leave them empty.
class TextTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(fontRegistry.empty()) << "a font was leaked";
        EXPECT_TRUE(textureContainer().empty()) << "a texture was leaked";
    }
};

// Loads a font fixture for the test's lifetime.
class FontTest : public TextTest {
protected:
    void loadFont(const char* name)
    {
        ASSERT_EQ(VelFont::acquire(fixture(name).c_str(), &font), 0) << name;
    }
    void TearDown() override
    {
        velRelease(font);
        font = nullptr;
        TextTest::TearDown();
    }

    VelFont* font = nullptr;
};

}  // namespace texttest

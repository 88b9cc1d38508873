#include <GL/gl.h>

#include "support/GLTestContext.h"

namespace {

using veltest::GLTest;

// The shared fixture must give a working context: clearing shows in the pixels.
TEST_F(GLTest, ClearIsReadBack)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4];
    veltest::readPixel(1, 1, px);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
}

}  // namespace

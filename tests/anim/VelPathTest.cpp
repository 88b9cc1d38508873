/*
 * Checks the defaults and name handling of a plain VelPath, the flag bits that VelPathCreator's
 * setters toggle, and VelPathRenderer's flag masks.
 */
#include <gtest/gtest.h>

#include "anim/VelPath.h"
#include "anim/VelPathCreator.h"
#include "anim/VelPathRenderer.h"

namespace {

TEST(VelPath, NameIsAnOwnedCopy)
{
    VelPath path;
    EXPECT_EQ(path.name(), nullptr);
    EXPECT_EQ(path.pathKind(), 0);
    EXPECT_EQ(path.numDimensions(), 0);
    char text[] = "first";
    // The name is copied, so changing the buffer afterwards leaves it unchanged.
    path.setName(text);
    text[0] = 'F';
    EXPECT_STREQ(path.name(), "first");
    path.setName("second");
    EXPECT_STREQ(path.name(), "second");
    path.setName(nullptr);
    EXPECT_EQ(path.name(), nullptr);
    path.setName("third");
    path.clearName();
    EXPECT_EQ(path.name(), nullptr);
}

TEST(VelPathCreator, FlagSetters)
{
    VelPathCreator creator;
    EXPECT_EQ(creator.flags(), 0);
    creator.enable();
    creator.setKeepStrokes();
    creator.setDistanceFilter();
    // enable, keepStrokes and distanceFilter use bits 1, 4 and 8.
    EXPECT_EQ(creator.flags(), 1 | 4 | 8);
    EXPECT_TRUE(creator.isEnabled());
    EXPECT_TRUE(creator.keepsStrokes());
    EXPECT_TRUE(creator.usesDistanceFilter());
    EXPECT_FALSE(creator.isDrawing());
    creator.disable();
    creator.clearKeepStrokes();
    creator.clearDistanceFilter();
    EXPECT_EQ(creator.flags(), 0);
    // Bit 2 is the drawing state; setFlags returns 0.
    EXPECT_EQ(creator.setFlags(2), 0);
    EXPECT_TRUE(creator.isDrawing());
    // Only the square is kept, so a negative distance counts like a positive one: -3 gives 9.
    creator.setMinDistance(-3.0f);
    EXPECT_FLOAT_EQ(creator.minDistanceSquared(), 9.0f);
}

TEST(VelPathRenderer, FlagMasks)
{
    VelPathRenderer renderer;
    renderer.setFlags(1 | 4);
    EXPECT_TRUE(renderer.hasFlags(1));
    // hasFlags is true only when every bit of the mask is set.
    EXPECT_TRUE(renderer.hasFlags(1 | 4));
    EXPECT_FALSE(renderer.hasFlags(1 | 2));
    renderer.clearFlags(1);
    EXPECT_EQ(renderer.flags(), 4);
    renderer.clearAllFlags();
    EXPECT_EQ(renderer.flags(), 0);
    EXPECT_EQ(renderer.pathKind(), 0);
    EXPECT_EQ(renderer.numDimensions(), 0);
}

}  // namespace

/*
 * Checks that VelEvent keeps a type, a parameter and one payload block. setData copies the given
 * value into a new block, returns that block and makes payload() point at it. Each later setData
 * replaces the block, even when the new value is read from the old block itself. Scalar, point,
 * plain colour and multi-colour payloads are covered.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "app/VelEvent.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelColorMulti.h"
#include "math/VelPoint.h"

namespace {

// Compilation fails if VelEvent ever becomes copy-constructible or copy-assignable.
static_assert(!std::is_copy_constructible_v<VelEvent> && !std::is_copy_assignable_v<VelEvent>,
              "an event owns its payload");

// Stores one value of type T, then checks that the returned block is what payload() reports and
// that it reads back equal to the input.
template <typename T>
void expectScalarPayload(T value)
{
    VelEvent event(3, 4);
    T* block = event.setData(value);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(event.payload(), block);
    EXPECT_EQ(*static_cast<const T*>(event.payload()), value);
}

TEST(VelEvent, ConstructorsSetTypeAndParam)
{
    const VelEvent plain;
    EXPECT_EQ(plain.type(), 0);
    EXPECT_EQ(plain.param(), 0u);
    EXPECT_EQ(plain.payload(), nullptr);
    const VelEvent typed(40);
    EXPECT_EQ(typed.type(), 40);
    EXPECT_EQ(typed.param(), 0u);
    // The largest 16-bit type and 32-bit unsigned parameter come back unchanged, so neither field
    // cuts these values short.
    const VelEvent full(0xFFFF, 0xFFFFFFFFu);
    EXPECT_EQ(full.type(), 0xFFFF);
    EXPECT_EQ(full.param(), 0xFFFFFFFFu);
}

TEST(VelEvent, ScalarAndPointPayloads)
{
    expectScalarPayload<uint8_t>(200);
    expectScalarPayload<int8_t>(-1);
    expectScalarPayload<uint16_t>(65535);
    expectScalarPayload<int16_t>(-300);
    expectScalarPayload<uint32_t>(0xDEADBEEFu);
    expectScalarPayload<int32_t>(-123456);
    expectScalarPayload<float>(0.25f);
    expectScalarPayload<double>(1.0000000474974513);

    // Reusing one event for the 2D point and then the 3D point shows that a payload of another
    // type replaces the first block.
    VelEvent event;
    const VelPoint2F p2(1.5f, -2.0f);
    const VelPoint2F* b2 = event.setData(p2);
    ASSERT_EQ(event.payload(), b2);
    EXPECT_EQ(b2->x(), 1.5f);
    EXPECT_EQ(b2->y(), -2.0f);
    const VelPoint3F p3(1.0f, 2.0f, 3.0f);
    const VelPoint3F* b3 = event.setData(p3);
    ASSERT_EQ(event.payload(), b3);
    EXPECT_EQ(b3->z(), 3.0f);
}

TEST(VelEvent, SettingAgainKeepsOnlyTheNewPayload)
{
    VelEvent event(1);
    event.setData(int8_t{1});
    // Three payloads of different types and sizes go into one event, and only the last must be
    // reachable afterwards.
    event.setData(VelColor4F(0.1f, 0.2f, 0.3f, 0.4f));
    const double* d = event.setData(2.5);
    EXPECT_EQ(event.payload(), d);
    EXPECT_EQ(*d, 2.5);
    // The sanitizer build reports the earlier payloads if they leaked.
}

TEST(VelEvent, ColourPayloadsAreOwnedClones)
{
    VelColor4F colour(0.1f, 0.2f, 0.3f, 0.4f);
    VelEvent event(2);
    VelColor4F* payload = event.setData(colour);
    ASSERT_NE(payload, nullptr);
    // The returned block is not the argument, and changing the argument afterwards leaves red at
    // 0.1, so setData stores a clone.
    EXPECT_NE(payload, &colour);
    EXPECT_EQ(event.payload(), payload);
    colour.setRed(0.9f);
    EXPECT_FLOAT_EQ(payload->red(), 0.1f);
    EXPECT_FLOAT_EQ(payload->alpha(), 0.4f);

    // The one-, two- and three-channel colours each replace the previous payload and keep their
    // own channels.
    const VelColor1F* grey = event.setData(VelColor1F(0.5f));
    EXPECT_FLOAT_EQ(grey->value(), 0.5f);
    const VelColor2F* greyAlpha = event.setData(VelColor2F(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(greyAlpha->alpha(), 0.25f);
    const VelColor3F* rgb = event.setData(VelColor3F(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(rgb->blue(), 0.3f);
}

TEST(VelEvent, MultiColourPayloadKeepsItsSubColours)
{
    VelColorMulti4F multi;
    const VelColor4F sub(0.0f, 1.0f, 0.0f, 1.0f);
    multi.setColorAt(0, &sub);
    VelEvent event;
    // Passing the multi-colour through a VelColor4F reference checks that the clone still comes
    // out as a multi-colour with its one sub-colour.
    VelColor4F* payload = event.setData(static_cast<const VelColor4F&>(multi));
    ASSERT_NE(payload, nullptr);
    ASSERT_TRUE(payload->isMulti());
    ASSERT_EQ(payload->colorCount(), 1);
    ASSERT_NE(payload->colorAt(0), nullptr);
    EXPECT_NE(payload->colorAt(0), multi.colorAt(0));  // a deep copy
    EXPECT_FLOAT_EQ(payload->colorAt(0)->green(), 1.0f);
    // Replacing it with a copy of itself reads the old payload before freeing it.
    VelColor4F* again = event.setData(*payload);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isMulti());
    EXPECT_EQ(again->colorCount(), 1);
}

}  // namespace

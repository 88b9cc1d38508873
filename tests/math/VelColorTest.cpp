/*
 * Checks the colour classes in byte form (UB, channels 0–255) and float form (F), in grey,
 * grey-alpha, RGB and RGBA widths. Float to byte clamps to 0..1, multiplies by 255 and truncates;
 * byte to float divides by 255. Grey widths treat every colour channel as their one grey value and
 * store the mean when given red, green and blue. Widths without alpha report it as 1.0 and drop
 * writes to it. Cross-class setFrom, array loaders, hex text, packed integers and
 * VelColor4F/VelColor3F arithmetic are traced with exact expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "math/VelColor4F.h"
#include "math/VelColorByte.h"
#include "math/VelColorFloat.h"

namespace {

void expectRGBA(const VelColor4F& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.red(), r);
    EXPECT_FLOAT_EQ(c.green(), g);
    EXPECT_FLOAT_EQ(c.blue(), b);
    EXPECT_FLOAT_EQ(c.alpha(), a);
}

TEST(VelColor, FloatToByteClampsBeforeScaling)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in; uint8_t out; };
    // Each input must give the same byte through a VelColor4UB setter and through
    // VelColor4F::redByte. Values scale by 255 and truncate: 0.5 gives 127.5, stored as 127; 0.999
    // gives 254.7, stored as 254. Out-of-range and infinite inputs clamp to 0 or 255 first, and
    // NaN ends as 0.
    const Case cases[] = {
        {1.0f, 255}, {0.5f, 127}, {0.999f, 254}, {0.0f, 0},      {0.25f, 63},
        {1.5f, 255}, {-0.1f, 0},  {1e30f, 255},  {-1e30f, 0},    {inf, 255},
        {-inf, 0},   {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        VelColor4UB bytes;
        bytes.setRed(c.in);
        EXPECT_EQ(bytes.redByte(), c.out) << c.in;
        VelColor4F floats(c.in, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(floats.redByte(), c.out) << c.in;
    }
    // Byte to float divides by 255, so 255 reads back as exactly 1.0.
    EXPECT_EQ(VelColor1UB(255).grey(), 1.0f);
    EXPECT_EQ(VelColor4UB(0, 128, 0, 255).green(), 128 / 255.0f);
}

TEST(VelColor, GreyClassesTakeAnyChannelAsGrey)
{
    // VelColor1F stores one value: setting red or blue sets it, and green reads it back.
    VelColor1F grey;
    grey.setRed(0.2f);
    EXPECT_FLOAT_EQ(grey.value(), 0.2f);
    grey.setBlue(0.7f);
    EXPECT_FLOAT_EQ(grey.green(), 0.7f);
    // A one-channel colour stores no alpha, so the write is dropped and alpha reads 1.0, or 255 as
    // a byte.
    grey.setAlpha(0.1f);
    EXPECT_FLOAT_EQ(grey.alpha(), 1.0f);
    EXPECT_EQ(grey.alphaByte(), 255);
    // Three channels become their mean, (0.1 + 0.2 + 0.6) / 3 = 0.3; from bytes the sum is divided
    // by 765, so (255, 0, 0) gives 1/3.
    grey.setRGB(0.1f, 0.2f, 0.6f);
    EXPECT_FLOAT_EQ(grey.value(), 0.3f);
    grey.setRGBBytes(255, 0, 0);
    EXPECT_FLOAT_EQ(grey.value(), 255 / 765.0f);

    VelColor2UB greyAlpha;
    // Byte mean: (10 + 20 + 31) / 3 = 61 / 3, truncated to 20.
    greyAlpha.setRGBABytes(10, 20, 31, 40);
    EXPECT_EQ(greyAlpha.greyByte(), 20);  // integer mean, truncated
    EXPECT_EQ(greyAlpha.alphaByte(), 40);
    // The mean 0.4 times 255 is exactly 102.
    greyAlpha.setRGB(0.2f, 0.4f, 0.6f);
    EXPECT_EQ(greyAlpha.greyByte(), 102);  // the float mean as a byte
    // componentByte indexes grey then alpha; alpha 0.5 truncates to 127, and index 2 lies past
    // both channels, so it reads 0.
    greyAlpha.setGreyAlpha(1.0f, 0.5f);
    EXPECT_EQ(greyAlpha.componentByte(0), 255);
    EXPECT_EQ(greyAlpha.componentByte(1), 127);
    EXPECT_EQ(greyAlpha.componentByte(2), 0);

    VelColor3F rgb(0.1f, 0.2f, 0.3f);
    // setGrey writes the one value into all three channels; VelColor3F has no alpha, so
    // setAlphaByte(0) is ignored.
    rgb.setGrey(0.4f);
    EXPECT_TRUE(rgb.red() == 0.4f && rgb.green() == 0.4f && rgb.blue() == 0.4f);
    rgb.setAlphaByte(0);
    EXPECT_EQ(rgb.alpha(), 1.0f);
}

TEST(VelColor, GreyOfRGB)
{
    // Grey of an RGB colour is the mean: 60 / 3 = 20 as a byte, 60 / 765 as a float; 0.3 × 255 =
    // 76.5 truncates to 76.
    const VelColor3UB bytes(10, 20, 30);
    EXPECT_FLOAT_EQ(bytes.grey(), 60 / 765.0f);
    EXPECT_EQ(bytes.greyByte(), 20);
    const VelColor3F floats(0.1f, 0.2f, 0.6f);
    EXPECT_FLOAT_EQ(floats.grey(), 0.3f);
    EXPECT_EQ(floats.greyByte(), 76);
}

TEST(VelColor, SetFromCrossesEveryForm)
{
    // The byte and float sources hold one colour: 51, 102 and 153 are 0.2, 0.4 and 0.6 of 255.
    const VelColor3UB rgbBytes(51, 102, 153);
    const VelColor2UB greyAlphaBytes(51, 102);
    const VelColor3F rgbFloats(0.2f, 0.4f, 0.6f);
    const VelColor1F greyFloat(0.5f);

    VelColor4F c4;
    c4.setFrom(&rgbBytes);
    expectRGBA(c4, 0.2f, 0.4f, 0.6f, 1.0f);
    // A grey-alpha source spreads its grey (51 → 0.2) over red, green and blue and takes alpha
    // from its second byte (102 → 0.4); a null source changes nothing.
    c4.setFrom(&greyAlphaBytes);
    expectRGBA(c4, 0.2f, 0.2f, 0.2f, 0.4f);
    c4.setFrom(static_cast<const VelColor1F*>(nullptr));
    expectRGBA(c4, 0.2f, 0.2f, 0.2f, 0.4f);

    VelColor4UB b4(1, 2, 3, 4);
    // A grey float without alpha writes 127 to each colour byte and resets alpha from 4 to 255.
    b4.setFrom(&greyFloat);
    EXPECT_TRUE(b4.equals(VelColor4UB(127, 127, 127, 255)));
    b4.setFrom(&rgbFloats);
    EXPECT_TRUE(b4.equals(VelColor4UB(51, 102, 153, 255)));

    VelColor1UB g1;
    // An RGB source collapses to its mean: (0.2 + 0.4 + 0.6) / 3 = 0.4 → 102, and (51 + 102 + 153)
    // / 3 = 102.
    g1.setFrom(&rgbFloats);
    EXPECT_EQ(g1.greyByte(), 102);
    g1.setFrom(&rgbBytes);
    EXPECT_EQ(g1.greyByte(), 102);

    VelColor2F g2;
    // c4 holds (0.2, 0.2, 0.2, 0.4), so grey 0.2 and alpha 0.4 carry over; back to RGB the grey
    // fills blue.
    g2.setFrom(&c4);
    EXPECT_FLOAT_EQ(g2.grey(), 0.2f);
    EXPECT_FLOAT_EQ(g2.alpha(), 0.4f);
    VelColor3F rgb;
    rgb.setFrom(&g2);
    EXPECT_FLOAT_EQ(rgb.blue(), 0.2f);
}

TEST(VelColor, ArraysBlackWhiteAndComponents)
{
    const float floats[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const uint8_t bytes[] = {10, 20, 30, 40};
    VelColor3UB rgb;
    // Only the first count values are read: 0.1 → 25.5 → 25 in red, while blue keeps its default
    // 255. A count above three still reads three.
    rgb.setFromFloats(floats, 2);
    EXPECT_EQ(rgb.componentByte(0), 25);
    EXPECT_EQ(rgb.componentByte(2), 255);  // untouched
    rgb.setFromBytes(bytes, 9);
    EXPECT_TRUE(rgb.redByte() == 10 && rgb.blueByte() == 30);
    // A null array or a zero count changes nothing, so red stays 10; out-of-range indices on
    // either side read 0.
    rgb.setFromBytes(nullptr, 3);
    rgb.setFromFloats(floats, 0);
    EXPECT_EQ(rgb.redByte(), 10);
    EXPECT_EQ(rgb.component(3), 0.0f);
    EXPECT_EQ(rgb.component(-1), 0.0f);

    VelColor4F c4;
    // Two bytes set red and green; blue and alpha keep the default white's 1.0.
    c4.setFromBytes(bytes, 2);
    expectRGBA(c4, 10 / 255.0f, 20 / 255.0f, 1.0f, 1.0f);

    VelColor2F ga(0.3f, 0.2f);
    // setBlack zeroes the colour channels and resets alpha to 1.0 (or 255), whatever it held
    // before.
    ga.setBlack();
    EXPECT_EQ(ga.grey(), 0.0f);
    EXPECT_EQ(ga.alpha(), 1.0f);
    VelColor4UB b4(1, 2, 3, 4);
    b4.setBlack();
    EXPECT_TRUE(b4.equals(VelColor4UB(0, 0, 0, 255)));
    b4.setWhite();
    EXPECT_TRUE(b4.equals(VelColor4UB()));
}

TEST(VelColor, IndexTwoFiftyFiveIsTheColourItself)
{
    // A single colour answers the colour-index calls only at 255, where colorAt returns the object
    // itself; other indices give null, and colorCount is 0.
    VelColor4F c4(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(c4.colorAt(255), &c4);
    EXPECT_EQ(c4.colorAt(0), nullptr);
    EXPECT_EQ(c4.colorCount(), 0);
    EXPECT_FALSE(c4.isMulti());
    EXPECT_FALSE(c4.isByteColor());
    EXPECT_TRUE(VelColor3UB().isByteColor());

    const VelColor4F red(1.0f, 0.0f, 0.0f, 0.5f);
    // setColorAt and clearColorAt ignore every index but 255; there they copy the given colour or
    // reset to opaque black (0, 0, 0, 1), and for a grey, to value 0.
    c4.setColorAt(0, &red);
    expectRGBA(c4, 0.1f, 0.2f, 0.3f, 0.4f);
    c4.setColorAt(255, &red);
    expectRGBA(c4, 1.0f, 0.0f, 0.0f, 0.5f);
    c4.clearColorAt(3);
    expectRGBA(c4, 1.0f, 0.0f, 0.0f, 0.5f);
    c4.clearColorAt(255);
    expectRGBA(c4, 0.0f, 0.0f, 0.0f, 1.0f);
    c4.setColorAt(0, 0.5f, 0.5f, 0.5f, 0.5f);
    expectRGBA(c4, 0.0f, 0.0f, 0.0f, 1.0f);
    c4.setColorAt(255, 0.5f, 0.5f, 0.5f, 0.5f);
    expectRGBA(c4, 0.5f, 0.5f, 0.5f, 0.5f);

    VelColor1F g(0.7f);
    EXPECT_EQ(g.colorAt(255), &g);
    g.clearColorAt(255);
    EXPECT_EQ(g.value(), 0.0f);
}

TEST(VelColor, CloneKeepsClassAndValue)
{
    const VelColor4F c4(0.1f, 0.2f, 0.3f, 0.4f);
    // clone returns a new object of the caller's class with equal channels, owned here by
    // unique_ptr.
    std::unique_ptr<VelColor4F> copy(c4.clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->equals(&c4));
    std::unique_ptr<VelColor2UB> bytes(VelColor2UB(7, 8).clone());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->alphaByte(), 8);
}

TEST(VelColor, HexText)
{
    struct Case { const char* text; uint8_t r, g, b, a; };
    // An optional #, 0x or 0X prefix and either letter case are accepted; six digits give RRGGBB
    // with alpha 255, eight add AA. Empty or null text, or a bad first pair, gives opaque black;
    // "#12" reads red 0x12 = 18 and leaves green and blue 0.
    const Case cases[] = {
        {"#FF8000", 255, 128, 0, 255},  {"#FF800040", 255, 128, 0, 64},
        {"ff8000", 255, 128, 0, 255},   {"FF800040", 255, 128, 0, 64},
        {"0x102030", 16, 32, 48, 255},  {"0X10203040", 16, 32, 48, 64},
        {"", 0, 0, 0, 255},             {nullptr, 0, 0, 0, 255},
        {"#12", 18, 0, 0, 255},         {"#GG1122", 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        const VelColor4UB color(c.text);
        EXPECT_TRUE(color.equals(VelColor4UB(c.r, c.g, c.b, c.a))) << (c.text ? c.text : "null");
    }
    // toHexText writes uppercase RRGGBBAA after the prefix; a null prefix adds nothing.
    EXPECT_EQ(VelColor4UB(255, 128, 0, 64).toHexText(nullptr), "FF800040");
    EXPECT_EQ(VelColor4UB(1, 2, 3, 4).toHexText("#"), "#01020304");

    VelColor4F f;
    f.setFromHexText("#FF800040");
    expectRGBA(f, 1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f);
    // Float channels clamp and convert as above: 0.5 → 127 → 7F, and alpha 2.0 → FF.
    EXPECT_EQ(VelColor4F(0.5f, 1.0f, 0.0f, 2.0f).toHexText("0x"), "0x7FFF00FF");
}

TEST(VelColor4F, PackedAndCountedForms)
{
    // Four channels read a packed value as 0xRRGGBBAA; three channels read the low 24 bits as
    // 0xRRGGBB, so 0x00FF8000 has green 0x80 = 128.
    expectRGBA(VelColor4F(0xFF800040u), 1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f);
    VelColor3F rgb;
    rgb.setPacked(0x00FF8000u);
    EXPECT_FLOAT_EQ(rgb.green(), 128 / 255.0f);
    VelColor4UB b;
    b.setPacked(0x01020304u);
    EXPECT_TRUE(b.equals(VelColor4UB(1, 2, 3, 4)));

    const float one[] = {0.25f};
    const float three[] = {0.1f, 0.2f, 0.3f};
    const float four[] = {0.1f, 0.2f, 0.3f, 0.4f};
    struct Case { const float* src; int count; bool alphaOnly; float expect[4]; float noFill[4]; };
    // Four values are RGBA, three are RGB, one is a grey spread over RGB or, with alphaOnly, alpha
    // alone. copyComponents fills the missing channels with 1.0; copyComponentsNoFill leaves them
    // (the 9s). A count of 2, or a null source, writes nothing. copyComponents returns dst, or
    // null for a null dst.
    const Case cases[] = {
        {four, 4, false, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {three, 3, false, {0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 9.0f}},
        {one, 1, false, {0.25f, 0.25f, 0.25f, 1.0f}, {0.25f, 0.25f, 0.25f, 9.0f}},
        {one, 1, true, {1.0f, 1.0f, 1.0f, 0.25f}, {9.0f, 9.0f, 9.0f, 0.25f}},
        {four, 2, false, {9.0f, 9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f, 9.0f}},
        {nullptr, 4, false, {9.0f, 9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        float dst[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_EQ(VelColor4F::copyComponents(dst, c.src, c.count, c.alphaOnly), dst);
        float noFill[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        VelColor4F::copyComponentsNoFill(noFill, c.src, c.count, c.alphaOnly);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dst[i], c.expect[i]) << "count " << c.count << " index " << i;
            EXPECT_EQ(noFill[i], c.noFill[i]) << "count " << c.count << " index " << i;
        }
        VelColor4F color(9.0f, 9.0f, 9.0f, 9.0f);
        color.setFromFloats(c.src, c.count, c.alphaOnly);
        expectRGBA(color, c.expect[0], c.expect[1], c.expect[2], c.expect[3]);
    }
    EXPECT_EQ(VelColor4F::copyComponents(nullptr, four, 4, false), nullptr);
}

TEST(VelColor4F, LerpAndClampedArithmetic)
{
    const VelColor4F black(0.0f, 0.0f, 0.0f, 1.0f), white;
    const VelColor4F start(0.2f, 0.4f, 0.6f, 0.0f);
    VelColor4F c;
    c.setLerp(&black, &white, 0.5f);
    expectRGBA(c, 0.5f, 0.5f, 0.5f, 1.0f);
    // Factors below 0 are held at 0, so -1 gives the start colour exactly; a null end changes
    // nothing.
    c.setLerp(&start, &white, -1.0f);
    EXPECT_TRUE(c.equals(&start));
    c.setLerp(&start, nullptr, 2.0f);  // null end: unchanged
    EXPECT_TRUE(c.equals(&start));
    c.set(0.0f, 0.0f, 0.0f, 0.3f);
    // setLerpRGB blends only red, green and blue, keeping the 0.3 alpha already in c.
    c.setLerpRGB(&black, &white, 0.25f);
    expectRGBA(c, 0.25f, 0.25f, 0.25f, 0.3f);
    c.setLerpRGB(&black, &start, 1.0f);
    EXPECT_TRUE(c.equals(&start));

    c.set(0.5f, 0.8f, -0.5f, 0.9f);
    const VelColor4F add(0.25f, 0.5f, 0.25f, 0.5f);
    // Sums are capped at 1.0 but negatives are not raised: green 1.3 → 1.0, alpha 1.4 → 1.0, blue
    // -0.25 stays.
    c.addClamped(&add);
    expectRGBA(c, 0.75f, 1.0f, -0.25f, 1.0f);
    c.addClamped(nullptr);
    // Only the colour channels get 0.5: red and green cap at 1, blue -0.25 becomes 0.25.
    c.addScalarRGB(0.5f);
    expectRGBA(c, 1.0f, 1.0f, 0.25f, 1.0f);
    // scaleRGB holds results to 0..1 and leaves alpha: times -1 gives 0; times 2, red and blue cap
    // at 1, green is 0.4 and alpha stays 3.0.
    c.scaleRGB(-1.0f);
    expectRGBA(c, 0.0f, 0.0f, 0.0f, 1.0f);
    c.set(0.5f, 0.2f, 0.9f, 3.0f);
    c.scaleRGB(2.0f);
    expectRGBA(c, 1.0f, 0.4f, 1.0f, 3.0f);
    // clamp covers alpha too: green 0.4 rises to 0.5 and alpha 3.0 drops to 1.0. maxAbsComponent
    // compares absolute values, so -0.7 wins.
    c.clamp(0.5f, 1.0f);
    expectRGBA(c, 1.0f, 0.5f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(VelColor4F(0.1f, -0.7f, 0.3f, 0.5f).maxAbsComponent(), 0.7f);

    c.set(1.0f, 1.0f, 1.0f, 0.0f);
    // Each colour channel is multiplied by alpha: alpha 0 gives black, and (0.8, 0.4, 1.0) at 0.5
    // gives (0.4, 0.2, 0.5).
    c.premultiplyAlpha();
    expectRGBA(c, 0.0f, 0.0f, 0.0f, 0.0f);
    c.set(0.8f, 0.4f, 1.0f, 0.5f);
    c.premultiplyAlpha();
    expectRGBA(c, 0.4f, 0.2f, 0.5f, 0.5f);
}

TEST(VelColor4F, ComparisonsAndThreeComponentForms)
{
    const VelColor3F rgb(0.1f, 0.2f, 0.3f);
    // From a VelColor3F alpha is 1.0; a null VelColor3F gives opaque white.
    VelColor4F c(&rgb);
    expectRGBA(c, 0.1f, 0.2f, 0.3f, 1.0f);
    // equalsColor3F fails once alpha leaves 1.0; three-value equals ignores alpha, the four-value
    // form compares it, and null operands compare unequal.
    EXPECT_TRUE(c.equalsColor3F(&rgb));
    EXPECT_TRUE(c.equals(0.1f, 0.2f, 0.3f));
    c.setAlpha(0.5f);
    EXPECT_FALSE(c.equalsColor3F(&rgb));
    EXPECT_TRUE(c.equals(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(c.equals(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FALSE(c.equals(static_cast<const VelColor4F*>(nullptr)));
    EXPECT_FALSE(c.equalsColor3F(nullptr));
    expectRGBA(VelColor4F(static_cast<const VelColor3F*>(nullptr)), 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(c.toColor3F().blue(), 0.3f);

    float dst[4] = {};
    // A VelColor4F writes four floats, a VelColor3F three, so dst[3] keeps 0.5; the
    // null-destination call is expected to do nothing.
    VelColor4F::writeComponents(dst, &c);
    EXPECT_EQ(dst[3], 0.5f);
    VelColor4F::writeComponents(dst, &rgb);
    EXPECT_EQ(dst[3], 0.5f);
    VelColor4F::writeComponents(nullptr, 1, 2, 3, 4);

    VelColor3F scaled(rgb, 2.0f);
    EXPECT_FLOAT_EQ(scaled.blue(), 0.6f);
    // Scalar add and subtract hold results to 0..1: blue 1.1 → 1.0, red 0.7 − 0.8 → 0.
    scaled.addClamped(0.5f);
    EXPECT_FLOAT_EQ(scaled.blue(), 1.0f);
    EXPECT_FLOAT_EQ(scaled.red(), 0.7f);
    scaled.subtractClamped(0.8f);
    EXPECT_FLOAT_EQ(scaled.red(), 0.0f);
    scaled.set(0.2f, 0.5f, 0.9f);
    // One factor per channel: red 0.2 × 2 = 0.4, green 0.5 × −1 → 0, blue 0.9 × 1 = 0.9; invert
    // then maps x to 1 − x, giving (0.6, 1.0, 0.1).
    scaled.multiplyClamped(2.0f, -1.0f, 1.0f);
    EXPECT_FLOAT_EQ(scaled.red(), 0.4f);
    EXPECT_FLOAT_EQ(scaled.green(), 0.0f);
    scaled.invert();
    EXPECT_FLOAT_EQ(scaled.red(), 0.6f);
    EXPECT_FLOAT_EQ(scaled.minComponent(), 0.1f);
    EXPECT_FLOAT_EQ(scaled.maxComponent(), 1.0f);
    EXPECT_EQ(scaled.components()[1], scaled.green());
}

}  // namespace

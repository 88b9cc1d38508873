/*
 * Tests the draw style, the text style and the blend mode helpers: defaults and per-state
 * sub-styles, how writing an indexed colour turns a single colour into a multi colour, colour
 * changes sent as messages, copying, JSON reading and writing, file loading with its result codes,
 * and GL blend state. The helpers parse JSON into a pointer that frees itself with cJSON_Delete,
 * build paths under VEL_FIXTURES_DIR/styles and compare colour channels. The state style test
 * points the data directory at a temporary folder and puts it back afterwards. The GL blend test
 * needs the context that GLTest provides.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <cjson/cJSON.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "io/VelFilePath.h"
#include "math/VelColorFloat.h"
#include "math/VelColor4F.h"
#include "math/VelColorMulti.h"
#include "support/GLTestContext.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"

namespace {

using JSONPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Returns an owning pointer, null when the text does not parse; unique_ptr never calls
// cJSON_Delete on null.
JSONPtr parse(const char* text)
{
    return JSONPtr(cJSON_Parse(text), &cJSON_Delete);
}

std::string fixture(const char* name)
{
    return std::string(VEL_FIXTURES_DIR) + "/styles/" + name;
}

// ASSERT_NE inside a void helper returns only from the helper, so a failed open skips the write
// but the calling test goes on.
void writeText(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

// A null colour fails and skips the channel checks without ending the calling test;
// EXPECT_FLOAT_EQ allows a few units of rounding.
void expectColor(const VelColor4F* c, float r, float g, float b, float a)
{
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->red(), r);
    EXPECT_FLOAT_EQ(c->green(), g);
    EXPECT_FLOAT_EQ(c->blue(), b);
    EXPECT_FLOAT_EQ(c->alpha(), a);
}

// With no sub-style, styleForState falls back to the style itself, while stateStyle returns null
// except for StateNormal, which is the style itself; 9 is past the valid states, so nothing is
// created.
TEST(VelDrawStyle, DefaultsAndStateLookup)
{
    VelDrawStyle style;
    EXPECT_EQ(style.styleKind(), VelDrawStyle::KindDrawStyle);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillNone);
    EXPECT_EQ(style.color(), nullptr);
    EXPECT_EQ(style.colorAt(255), nullptr);
    EXPECT_EQ(style.blendMode(), VelBlendAlpha);
    EXPECT_EQ(style.styleForState(VelDrawStyle::StatePressed), &style);
    EXPECT_EQ(style.stateStyle(VelDrawStyle::StatePressed), nullptr);
    EXPECT_EQ(style.stateStyle(VelDrawStyle::StateNormal), &style);
    EXPECT_EQ(style.stateStyleCreate(9), nullptr);

    const VelColor4F red(1, 0, 0, 1);
    // The pressed sub-style copies the parent's fill, flags and colour, but into its own colour
    // object, so the pointers differ; a second create returns the same sub-style.
    VelDrawStyle parent(VelDrawStyle::FillFlat, &red, VelDrawStyle::FlagShadow);
    VelDrawStyle* pressed = parent.stateStyleCreate(VelDrawStyle::StatePressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(parent.stateStyleCreate(VelDrawStyle::StatePressed), pressed);
    EXPECT_EQ(parent.styleForState(VelDrawStyle::StatePressed), pressed);
    EXPECT_EQ(parent.styleForState(VelDrawStyle::StateMarked), &parent);
    EXPECT_EQ(pressed->fillMode(), VelDrawStyle::FillFlat);
    EXPECT_TRUE(pressed->hasFlags(VelDrawStyle::FlagShadow));
    expectColor(pressed->color(), 1, 0, 0, 1);
    EXPECT_NE(pressed->color(), parent.color());
}

TEST(VelDrawStyle, IndexedColoursTurnTheColourIntoAMultiColour)
{
    const VelColor4F red(1, 0, 0, 1);
    const VelColor4F blue(0, 0, 1, 1);
    VelDrawStyle style(VelDrawStyle::FillFlat, &red);
    EXPECT_FALSE(style.color()->isMulti());
    // Writing blue at ColorGradient makes the colour multi; red stays readable at 255 and blue is
    // read back at index 0.
    style.setColorAt(VelDrawStyle::ColorGradient, &blue);
    EXPECT_TRUE(style.color()->isMulti());
    expectColor(style.colorAt(255), 1, 0, 0, 1);
    expectColor(style.colorAt(0), 0, 0, 1, 1);

    // An index with no colour yet gets a white one with the alpha, read back at index 1.
    style.setAlphaAt(VelDrawStyle::ColorShadow, 0.5f);
    expectColor(style.colorAt(1), 1, 1, 1, 0.5f);
    style.setGreyAt(255, 0.25f);
    expectColor(style.colorAt(255), 0.25f, 0.25f, 0.25f, 1);
    // Clearing index 0 removes only that entry, while clearing 255 drops the whole colour.
    style.setColorObjectAt(0, nullptr);
    EXPECT_EQ(style.colorAt(0), nullptr);
    style.setColorObjectAt(255, nullptr);
    EXPECT_EQ(style.color(), nullptr);

    VelDrawStyle bare;
    bare.setAlphaAt(255, 0.5f);  // no colour yet: a white one is made
    expectColor(bare.colorAt(255), 1, 1, 1, 0.5f);
}

TEST(VelDrawStyle, MessagesAnimateTheColours)
{
    VelDrawStyle style;
    const float half = 0.5f;
    // The arguments are sender, property, index and value; only the low byte of the index chooses
    // the colour, so 0x100 writes index 0.
    style.handleMessage(nullptr, VelDrawStyle::PropertyAlpha, 255, &half);
    expectColor(style.colorAt(255), 1, 1, 1, 0.5f);
    const VelColor3F green(0, 1, 0);
    style.handleMessage(nullptr, VelDrawStyle::PropertyColor3, 0x100, &green);  // low byte: index 0
    expectColor(style.colorAt(0), 0, 1, 0, 1);
    const float grey = 0.2f;
    style.handleMessage(nullptr, VelDrawStyle::PropertyGrey, 0, &grey);
    expectColor(style.colorAt(0), 0.2f, 0.2f, 0.2f, 1);
    const VelColor4F blue(0, 0, 1, 0.75f);
    style.handleMessage(nullptr, VelDrawStyle::PropertyColorObject, 255, &blue);
    expectColor(style.colorAt(255), 0, 0, 1, 0.75f);
    // A whole colour replaces the multi colour with a single one, whatever the index.
    style.handleMessage(nullptr, VelDrawStyle::PropertyWholeColor, 3, &blue);
    EXPECT_FALSE(style.color()->isMulti());
    // A null value and an unknown property (99) both leave the colours as they were.
    style.handleMessage(nullptr, VelDrawStyle::PropertyAlpha, 255, nullptr);
    style.handleMessage(nullptr, 99, 255, &half);
    expectColor(style.colorAt(255), 0, 0, 1, 0.75f);
}

TEST(VelDrawStyle, CopyFromKeepsBlendAndSubStylesAndOrsFlags)
{
    const VelColor4F red(1, 0, 0, 1);
    VelDrawStyle shadow(VelDrawStyle::FillVerticalGradient, &red, VelDrawStyle::FlagShadow);
    VelDrawStyle outline(VelDrawStyle::FillFlat, nullptr, VelDrawStyle::FlagOutline);
    outline.setBlendMode(VelBlendAdditive);
    VelDrawStyle* marked = outline.stateStyleCreate(VelDrawStyle::StateMarked);
    // copyFrom takes the fill mode and colour, ORs the flags into its own, and keeps its blend
    // mode and its state sub-styles.
    outline.copyFrom(&shadow);
    EXPECT_TRUE(outline.hasFlags(VelDrawStyle::FlagShadow | VelDrawStyle::FlagOutline));
    EXPECT_EQ(outline.fillMode(), VelDrawStyle::FillVerticalGradient);
    expectColor(outline.color(), 1, 0, 0, 1);
    EXPECT_EQ(outline.blendMode(), VelBlendAdditive);
    EXPECT_EQ(outline.stateStyle(VelDrawStyle::StateMarked), marked);

    // A clone carries the look but no sub-styles; it is owned by the caller and released with
    // velRelease.
    VelDrawStyle* copy = outline.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fillMode(), VelDrawStyle::FillVerticalGradient);
    EXPECT_EQ(copy->stateStyle(VelDrawStyle::StateMarked), nullptr);
    velRelease(copy);
}

TEST(VelDrawStyle, ReadsAndWritesGradients)
{
    VelDrawStyle style;
    // Only color_1 is given: it lands at index 255, and the missing color_2 leaves white at index
    // 0.
    auto json = parse(R"({ "fill_mode": "vertical_gradient", "vertical_gradient": { "color_1": [1, 0, 0, 1] } })");
    ASSERT_EQ(style.fromJSON(json.get()), 0);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillVerticalGradient);
    expectColor(style.colorAt(255), 1, 0, 0, 1);
    expectColor(style.colorAt(0), 1, 1, 1, 1);

    // With false, toJSON writes no vel_info block, and no shadow key while that flag is clear;
    // both gradient colours are written as four-number arrays.
    JSONPtr out(style.toJSON(false), &cJSON_Delete);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(cJSON_GetObjectItem(out.get(), "fill_mode")->valuestring, "vertical_gradient");
    const cJSON* gradient = cJSON_GetObjectItem(out.get(), "vertical_gradient");
    ASSERT_TRUE(cJSON_IsObject(gradient));
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(gradient, "color_1")), 4);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(gradient, "color_2")), 4);
    EXPECT_EQ(cJSON_GetObjectItem(out.get(), "vel_info"), nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(out.get(), "shadow"), nullptr);
}

TEST(VelDrawStyle, MissingKeysLeaveFieldsAndFalseFlagsClear)
{
    const VelColor4F green(0, 1, 0, 1);
    VelDrawStyle style(VelDrawStyle::FillNone, &green);
    auto first = parse(R"({ "fill_mode": "flat_color", "outline": true, "shadow": true })");
    ASSERT_EQ(style.fromJSON(first.get()), 0);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillFlat);
    expectColor(style.color(), 0, 1, 0, 1);  // no "flat_color" object: colour kept
    EXPECT_TRUE(style.hasFlags(VelDrawStyle::FlagOutline | VelDrawStyle::FlagShadow));

    // An unknown fill mode keeps the previous one, and an explicit false clears only its own flag;
    // a null object returns -1.
    auto second = parse(R"({ "fill_mode": "sparkle", "outline": false })");
    ASSERT_EQ(style.fromJSON(second.get()), 0);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillFlat);
    EXPECT_FALSE(style.hasFlags(VelDrawStyle::FlagOutline));
    EXPECT_TRUE(style.hasFlags(VelDrawStyle::FlagShadow));
    EXPECT_EQ(style.fromJSON(nullptr), -1);
}

TEST(VelDrawStyle, TextureFillKeepsTheNamedTexture)
{
    VelDrawStyle style;
    auto json = parse(R"({ "fill_mode": "texture", "texture": { "texture_file_name": "panel.tga" } })");
    ASSERT_EQ(style.fromJSON(json.get()), 0);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillTexture);
    EXPECT_EQ(style.textureName(), "panel.tga");
    // With true, a vel_info block with the data type is added.
    JSONPtr out(style.toJSON(true), &cJSON_Delete);
    const cJSON* texture = cJSON_GetObjectItem(out.get(), "texture");
    EXPECT_STREQ(cJSON_GetObjectItem(texture, "texture_file_name")->valuestring, "panel.tga");
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetObjectItem(out.get(), "vel_info"), "data_type")->valuestring,
                 "VELDST");
}

TEST(VelDrawTextStyle, ParameterBlockOnlyWhenAValueDiffers)
{
    VelDrawTextStyle plain;
    // Values equal to the defaults (kerning 0, scale 1 by 1) create no parameter block.
    auto defaults = parse(R"({ "kerning": 0, "scale_xy": [1, 1] })");
    ASSERT_EQ(plain.fromJSON(defaults.get()), 0);
    EXPECT_FALSE(plain.hasParams());
    EXPECT_EQ(plain.scaleX(), 1.0f);
    EXPECT_EQ(plain.shadowShift(), 0.05f);
    EXPECT_FALSE(plain.isScaled());

    VelDrawTextStyle shifted;
    // A shadow_shift of 0.05 read from a file still creates a block, and once a block exists,
    // toJSON writes all five keys.
    auto fileValue = parse(R"({ "shadow_shift": 0.05 })");
    ASSERT_EQ(shifted.fromJSON(fileValue.get()), 0);
    ASSERT_TRUE(shifted.hasParams());
    EXPECT_EQ(shifted.shadowShift(), 0.05f);
    JSONPtr out(shifted.toJSON(false), &cJSON_Delete);
    for (const char* key : {"interline", "kerning", "scale_xy", "shadow_shift", "outline_size"})
        EXPECT_NE(cJSON_GetObjectItem(out.get(), key), nullptr) << key;

    VelDrawTextStyle scaled;
    auto scale = parse(R"({ "scale_xy": [2, 3], "interline": 0.25 })");
    ASSERT_EQ(scaled.fromJSON(scale.get()), 0);
    EXPECT_TRUE(scaled.isScaled());
    EXPECT_EQ(scaled.scaleY(), 3.0f);
    EXPECT_EQ(scaled.interline(), 0.25f);
    EXPECT_EQ(scaled.fromJSON(nullptr), -1);
}

TEST(VelDrawTextStyle, CopiesAndSubStylesStayTextStyles)
{
    VelDrawTextStyle source;
    source.setKerning(0.1f);
    source.setScale(2.0f);
    // The clone stays a text style, so the static_cast is backed by the KindTextStyle check.
    VelDrawStyle* copy = source.clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->styleKind(), VelDrawStyle::KindTextStyle);
    EXPECT_EQ(static_cast<VelDrawTextStyle*>(copy)->kerning(), 0.1f);
    velRelease(copy);

    VelDrawTextStyle target;
    // Copying from null adds no block, copying from a style without one still creates one, and
    // copying from source brings its scale of 2.
    target.copyParamsFrom(nullptr);
    EXPECT_FALSE(target.hasParams());
    VelDrawTextStyle defaults;
    target.copyParamsFrom(&defaults);
    EXPECT_TRUE(target.hasParams());  // a copy always ends with a block
    target.copyParamsFrom(&source);
    EXPECT_EQ(target.scaleX(), 2.0f);

    // A sub-style created on a text style is itself a text style, starting without a parameter
    // block.
    VelDrawStyle* disabled = source.stateStyleCreate(VelDrawStyle::StateDisabled);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->styleKind(), VelDrawStyle::KindTextStyle);
    EXPECT_FALSE(static_cast<VelDrawTextStyle*>(disabled)->hasParams());
}

TEST(VelDrawStyle, LoadsStyleFilesAndReportsBadOnes)
{
    // Result codes shown: 0 on success, even for the malformed file; -3 for empty, -1 for
    // truncated or a null path, -2 for a missing file or a directory.
    struct Case {
        const char* path;
        int32_t result;
    } const cases[] = {
        {"gradient.vds", 0},
        {"malformed.vds", 0},
        {"empty.vds", -3},
        {"truncated.vds", -1},
        {"missing.vds", -2},
    };
    for (const Case& c : cases) {
        VelDrawStyle style;
        EXPECT_EQ(style.loadFromFile(fixture(c.path).c_str()), c.result) << c.path;
    }
    VelDrawStyle style;
    EXPECT_EQ(style.loadFromFile(nullptr), -1);
    EXPECT_EQ(style.loadFromFile(VEL_FIXTURES_DIR), -2);  // a directory

    ASSERT_EQ(style.loadFromFile(fixture("gradient.vds").c_str()), 0);
    EXPECT_EQ(style.fillMode(), VelDrawStyle::FillHorizontalGradient);
    expectColor(style.colorAt(255), 1, 0, 0, 1);
    expectColor(style.colorAt(0), 0, 0, 1, 0.5f);
    EXPECT_TRUE(style.hasFlags(VelDrawStyle::FlagShadow));

    // Mistyped values are skipped: the gradient takes white for both colours.
    VelDrawTextStyle text;
    // Flags set before loading are cleared by the file, and mistyped values leave neither a colour
    // nor a parameter block.
    text.addFlags(VelDrawStyle::FlagOutline | VelDrawStyle::FlagShadow);
    ASSERT_EQ(text.loadFromFile(fixture("malformed.vds").c_str()), 0);
    EXPECT_EQ(text.fillMode(), VelDrawStyle::FillVerticalGradient);
    EXPECT_EQ(text.color(), nullptr);
    EXPECT_EQ(text.flags(), 0);
    EXPECT_FALSE(text.hasParams());
}

TEST(VelDrawStyle, WritesFilesThatReadBack)
{
    veltest::TempDir dir;
    const VelColor4F red(1, 0, 0, 1);
    const VelColor4F blue(0, 0, 1, 1);
    VelDrawTextStyle style(VelDrawStyle::FillHorizontalGradient, &red, VelDrawStyle::FlagOutline);
    style.setColorAt(0, &blue);
    style.setOutlineSize(0.1f);
    const std::string path = dir.file("out.vds");
    // Both the formatted and the compact output must read back the same fill, index 0 colour, flag
    // and outline size.
    for (bool formatted : {true, false}) {
        ASSERT_EQ(style.writeToFile(path.c_str(), formatted), 0);
        VelDrawTextStyle back;
        ASSERT_EQ(back.loadFromFile(path.c_str()), 0);
        EXPECT_EQ(back.fillMode(), VelDrawStyle::FillHorizontalGradient);
        expectColor(back.colorAt(0), 0, 0, 1, 1);
        EXPECT_TRUE(back.hasFlags(VelDrawStyle::FlagOutline));
        EXPECT_FLOAT_EQ(back.outlineSize(), 0.1f);
    }
    // -1 for a null path, -2 for a directory, -3 when the write itself fails, as it does on
    // /dev/full.
    EXPECT_EQ(style.writeToFile(nullptr, true), -1);
    EXPECT_EQ(style.writeToFile(dir.path().c_str(), true), -2);
    EXPECT_EQ(style.writeToFile("/dev/full", true), -3);
}

TEST(VelDrawStyle, StateStylesFromNamedFilesAndInlineObjects)
{
    veltest::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/data/styles");
    writeText(dir.path() + "/data/styles/red.vds", R"({ "fill_mode": "flat_color", "flat_color": { "color_1": [1, 0, 0, 1] } })");
    writeText(dir.file("secret.vds"), R"({ "fill_mode": "flat_color" })");
    const std::string savedData = dataDirectory;
    // Named state styles resolve to data/styles/<name>.vds under the data directory, which
    // savedData restores at the end.
    setDataDirectory(dir.path().c_str());

    VelDrawStyle style;
    auto json = parse(R"({ "state_normal": "red",
                           "state_pressed": { "fill_mode": "vertical_gradient" },
                           "state_marked": "missing",
                           "state_disabled": 12 })");
    // The string names a file, the object is built inline, a missing file still leaves a
    // sub-style, and a number is skipped; here the call returns 1.
    EXPECT_EQ(style.stateStylesFromJSON(json.get()), 1);
    expectColor(style.color(), 1, 0, 0, 1);
    VelDrawStyle* pressed = style.stateStyle(VelDrawStyle::StatePressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->fillMode(), VelDrawStyle::FillVerticalGradient);
    // The inline pressed style starts from the normal state's red look and then takes its own fill
    // mode.
    expectColor(pressed->colorAt(255), 1, 0, 0, 1);  // made from the normal state's look
    EXPECT_NE(style.stateStyle(VelDrawStyle::StateMarked), nullptr);  // made, though its file is missing
    EXPECT_EQ(style.stateStyle(VelDrawStyle::StateDisabled), nullptr);

    // Existing sub-styles are written as objects; disabled, never created, is left out.
    JSONPtr out(style.stateStylesToJSON(), &cJSON_Delete);
    EXPECT_TRUE(cJSON_IsObject(cJSON_GetObjectItem(out.get(), "state_normal")));
    EXPECT_TRUE(cJSON_IsObject(cJSON_GetObjectItem(out.get(), "state_pressed")));
    EXPECT_EQ(cJSON_GetObjectItem(out.get(), "state_disabled"), nullptr);

    // Names from a file stay inside the styles folder.
    VelDrawStyle outside;
    // Relative escapes and absolute paths are refused with -2, and the style keeps its fill mode;
    // an empty array also gives -2 and a null object -1.
    auto escape = parse(R"({ "state_normal": "../../secret", "state_marked": "/etc/passwd" })");
    EXPECT_EQ(outside.stateStylesFromJSON(escape.get()), -2);
    EXPECT_EQ(outside.fillMode(), VelDrawStyle::FillNone);
    auto nothing = parse(R"({ "state_normal": [] })");
    EXPECT_EQ(outside.stateStylesFromJSON(nothing.get()), -2);
    EXPECT_EQ(outside.stateStylesFromJSON(nullptr), -1);
    setDataDirectory(savedData.c_str());
}

TEST(VelBlendMode, ParsesNamesCaseSensitively)
{
    // Only exact lower-case names match; a wrong case, unknown names, the empty string and null
    // all give 0.
    const struct {
        const char* name;
        uint8_t mode;
    } cases[] = {{"alpha", 2}, {"additive", 3}, {"multiply", 4}, {"custom", 1},
                 {"Alpha", 0}, {"none", 0},     {"", 0},          {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(parseBlendMode(c.name), c.mode) << (c.name ? c.name : "(null)");
}

class BlendModeGL : public veltest::GLTest {};

TEST_F(BlendModeGL, AppliesTheBlendStateOfEachMode)
{
    const struct {
        uint8_t mode;
        bool enabled;
        GLint src, dst;
    } cases[] = {
        {VelBlendNone, false, GL_ZERO, GL_SRC_COLOR},  // function left as it was
        {VelBlendAlpha, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {VelBlendAdditive, true, GL_ONE, GL_ONE},
        {VelBlendMultiply, true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
        {VelBlendCustom, false, GL_ZERO, GL_SRC_COLOR},
        {9, false, GL_ZERO, GL_SRC_COLOR},
    };
    // Each case starts from blending off with the function ZERO, SRC_COLOR, so any state the mode
    // does not set shows through unchanged.
    for (const auto& c : cases) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        applyBlendMode(c.mode);
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.enabled) << int(c.mode);
        EXPECT_EQ(src, c.src) << int(c.mode);
        EXPECT_EQ(dst, c.dst) << int(c.mode);
    }
    // Custom leaves blending that is already on turned on.
    glEnable(GL_BLEND);
    applyBlendMode(VelBlendCustom);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace

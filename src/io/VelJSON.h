// What the engine's JSON data files share: the "vel_info" header with the
// file's kind and version, and readers and writers of values that many
// formats contain (colour formats, font styles, number lists).
#pragma once

#include <cjson/cJSON.h>

#include <cstdint>
#include <string>
#include <vector>

#include "math/VelColor4F.h"
#include "math/VelPoint.h"

// Colour format codes of textures and fonts.
enum VelColorFormat : uint8_t {
    VelColorFormatDefault = 0,  // decided from the image
    VelColorFormatRGBA = 1,
    VelColorFormatRGB = 2,
    VelColorFormatGrayAlpha = 3,
    VelColorFormatGray = 4,
    VelColorFormatAlpha = 5,
};

// Font style bits.
enum VelFontStyle : uint8_t {
    VelFontStylePlain = 1,
    VelFontStyleBold = 2,
    VelFontStyleItalic = 4,
    VelFontStyleUnderline = 8,
    VelFontStyleMonospace = 16,
    VelFontStyleProportional = 32,
};

// Reads and parses a whole data file, the first step of every JSON loader:
// 0 with *out set (the caller deletes it with cJSON_Delete); -1 for a null
// argument; -2 the file cannot be read; -3 it is empty; -4 it does not parse.
int32_t jsonLoadFile(const char* path, cJSON** out);

// Header setters: store the text as "vel_info"."data_type" (or "version")
// in root, creating "vel_info" when missing and replacing a member of the
// same name. 0; -1 for a null or non-object root or a null or empty text;
// -2 when memory runs out.
int32_t jsonSetDataType(cJSON* root, const char* dataType);
int32_t jsonSetVersion(cJSON* root, const char* version);

// Header getters: 0 with out untouched when root has no "vel_info" object;
// -2 when the member is missing or not a string; otherwise the text goes
// to out and the result is -3 when it is empty, else 0. -1 for a null
// argument. Readers never require the header.
int32_t jsonGetDataType(const cJSON* root, std::string* out);
int32_t jsonGetVersion(const cJSON* root, std::string* out);

// Point readers: -1 for a null argument or a non-array item; otherwise x,
// y (and z) from the first elements as far as they exist, the rest left
// unchanged; 0.
int32_t jsonReadPoint2F(const cJSON* item, VelPoint2F* p);
int32_t jsonReadPoint3F(const cJSON* item, VelPoint3F* p);
// Appends x, y and z to an array: 0, or -1 for a null argument or a
// non-array item, -2 when memory runs out.
int32_t jsonWritePoint3F(cJSON* array, const VelPoint3F* p);

// Sets red, green and blue from an array's first elements as far as they
// exist; when all three do, alpha is the fourth or 1.0. 0, or -1 for a
// null argument or a non-array item.
int32_t jsonReadColor4F(const cJSON* item, VelColor4F* c);
// An array as jsonReadColor4F, a string as VelColor4F::setFromHexText (0);
// -2 for any other item, -1 for a null argument.
int32_t jsonReadColor(const cJSON* item, VelColor4F* c);
// Appends red, green, blue and alpha to an array: 0, or -1 for a null
// argument or a non-array item, -2 when memory runs out.
int32_t jsonWriteColor4F(cJSON* array, const VelColor4F* c);

// The code of "default", "rgba", "rgb", "gray_alpha", "gray" or "alpha"
// (exact case); fallback for any other or a null name.
uint8_t colorFormatFromName(const char* name, uint8_t fallback);
// colorFormatFromName of a string item; fallback for a null or other item.
uint8_t jsonReadColorFormat(const cJSON* item, uint8_t fallback);
// The name of codes 1 to 5; "default" for any other code.
const char* colorFormatName(uint8_t code);

// The style bits named in an array ("plain", "bold", "italic",
// "underline", "monospace", "proportional"), normalised: plain exactly
// when none of bold, italic and underline; proportional wins over
// monospace. 0 for a null or non-array item.
uint8_t jsonReadFontStyle(const cJSON* item);
// A new array naming the normalised bits in the order above; null when
// memory runs out.
cJSON* jsonWriteFontStyle(uint8_t bits);

// A number item is stored unchanged; a string is read by
// parseLengthToPixels (or parseLengthToPoints); other items leave out
// alone. -1 for a null argument, else 0.
int32_t jsonReadLengthToPixels(const cJSON* item, float* out);
int32_t jsonReadLengthToPoints(const cJSON* item, float* out);

// Appends a number item, or an array's elements up to the first that is
// not a number; anything else appends nothing.
void jsonReadFloatList(const cJSON* item, std::vector<float>* out);

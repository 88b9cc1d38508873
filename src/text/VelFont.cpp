// Font data, the font file reader and writer, and the registry.
#include "text/VelFont.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"
#include "text/VelFontInfo.h"

// Each constructed font adds itself here and its destructor removes it; acquire looks fonts up by
// file name. The list holds no reference.
std::vector<VelFont*> fontRegistry;

namespace {

// A JSON number as a 16-bit value; false when it is not a whole number in range.
bool readU16(const cJSON* item, uint16_t* out)
{
    // The negated range test also rejects NaN. A fraction is truncated, so 12.9 is stored as 12.
    const double v = item->valuedouble;
    if (!(v >= 0 && v <= 65535))
        return false;
    *out = uint16_t(v);
    return true;
}

std::unique_ptr<std::string> copyOrNull(const char* text)
{
    // A null text clears the field, and a failed allocation clears it too.
    if (!text)
        return nullptr;
    return std::unique_ptr<std::string>(new (std::nothrow) std::string(text));
}

}  // namespace

int32_t VelFont::acquire(const char* path, VelFont** out)
{
    // *out must be null on entry. The result is -1 for bad arguments, 1 for a font already
    // registered, -2 when allocation fails, and otherwise the load result.
    if (!path || !out || *out)
        return -1;
    for (VelFont* font : fontRegistry) {
        // This is an exact string match on the path the font was loaded from, so another spelling
        // of the same file loads a second copy.
        if (font->fileName_ == path) {
            font->retain();
            *out = font;
            return 1;
        }
    }
    VelFont* font = new (std::nothrow) VelFont();
    if (!font)
        return -2;
    // The constructor has already registered the new font, and loadFromJSON records the path, so a
    // later acquire with the same string finds it.
    const int32_t result = font->loadFromFile(path);
    if (result < 0) {
        // A failed load releases the font instead of handing back a partly filled one.
        velRelease(font);
        return result;
    }
    *out = font;
    return result;
}

int32_t VelFont::acquireForInfo(const VelFontInfo* info, VelFont** out)
{
    if (!info || !info->path())
        return -1;
    return acquire(info->path()->c_str(), out);
}

// geometry_ is left empty if its allocation fails; clear checks for that.
VelFont::VelFont() : geometry_(VelRef<VelVertexArrayData>::adopt(new (std::nothrow) VelVertexArrayData()))
{
    fontRegistry.push_back(this);
}

VelFont::~VelFont()
{
    auto it = std::find(fontRegistry.begin(), fontRegistry.end(), this);
    if (it != fontRegistry.end())
        fontRegistry.erase(it);
}

// Resets everything a load fills except width_ and scale_. Those keep their old values until a
// file supplies new ones.
void VelFont::clear()
{
    texture_.reset();
    if (geometry_) {
        geometry_->clearArrays();
        geometry_->clearIndices();
    }
    glyphs_.reset();
    glyphCount_ = 0;
    codeMap_.reset();
    codeMapSize_ = 0;
    name_.reset();
    familyName_.reset();
    fileName_.clear();
    height_ = 0;
    baseline_ = 0;
    attributes_ = 1;
}

void VelFont::setName(const char* name)
{
    name_ = copyOrNull(name);
}

void VelFont::setFamilyName(const char* name)
{
    familyName_ = copyOrNull(name);
}

bool VelFont::isMonospace() const
{
    return (attributes_ & VelFontStyleMonospace) != 0;
}

uint16_t VelFont::codeMapEntry(uint32_t code) const
{
    // A code past the map gives kNoGlyph, the same as an unmapped code inside it.
    return code < codeMapSize_ ? codeMap_[code] : kNoGlyph;
}

const VelFontChar* VelFont::glyphAt(uint32_t index) const
{
    // Returns null for an index past the count, and also for a slot whose JSON entry was rejected.
    return index < glyphCount_ ? glyphs_[index].get() : nullptr;
}

const VelFontChar* VelFont::glyphFor(uint16_t code) const
{
    if (code >= codeMapSize_)
        return nullptr;
    return glyphAt(codeMap_[code]);
}

int8_t VelFont::hasGlyph(uint16_t code) const
{
    // Returns -1 for a code above the map, and 0 for a code inside it that has no glyph.
    if (code >= codeMapSize_)
        return -1;
    return codeMap_[code] != kNoGlyph ? 1 : 0;
}

int32_t VelFont::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    char* data = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &data, &size) != 0)
        return -2;
    // cJSON builds its own tree, so the file buffer can be freed straight away.
    cJSON* root = cJSON_ParseWithLength(data, size);
    free(data);
    if (!root) {
        // A zero-byte file is reported as empty and anything else unparsable as not JSON; both
        // return -3.
        noteLoadFailure(path, size == 0 ? VelLoadFailure::Empty : VelLoadFailure::NotJSON);
        return -3;
    }
    const int32_t result = loadFromJSON(root, path);
    if (result < 0)
        noteLoadFailure(path, VelLoadFailure::Unusable);
    cJSON_Delete(root);
    return result;
}

int32_t VelFont::loadFromJSON(const cJSON* root, const char* path)
{
    // The font is cleared first so nothing from an earlier load survives. The path is kept even
    // when the load later fails.
    clear();
    fileName_ = path ? path : "";
    int32_t result = 0;

    const cJSON* item = cJSON_GetObjectItem(root, "name");
    if (cJSON_IsString(item))
        setName(item->valuestring);
    item = cJSON_GetObjectItem(root, "family_name");
    if (cJSON_IsString(item))
        setFamilyName(item->valuestring);
    attributes_ = jsonReadFontStyle(cJSON_GetObjectItem(root, "attributes"));
    item = cJSON_GetObjectItem(root, "width");
    // A missing field keeps its cleared value. An out-of-range value sets -5 but loading goes on,
    // and a later error overwrites an earlier code.
    if (cJSON_IsNumber(item) && !readU16(item, &width_))
        result = -5;
    item = cJSON_GetObjectItem(root, "height");
    if (cJSON_IsNumber(item) && !readU16(item, &height_))
        result = -5;
    item = cJSON_GetObjectItem(root, "baseline");
    if (cJSON_IsNumber(item) && !readU16(item, &baseline_))
        result = -5;
    // A zero line height would make every scale and line count infinite.
    if (height_ == 0)
        result = -5;
    else
        scale_ = 1.0f / float(height_);

    uint32_t highestCode = 0;
    const int32_t glyphResult = readGlyphs(cJSON_GetObjectItem(root, "characters"), &highestCode);
    if (glyphResult < 0)
        result = glyphResult;

    const cJSON* page = cJSON_GetObjectItem(root, "texture_file_name");
    if (cJSON_IsString(page)) {
        const uint8_t format =
            jsonReadColorFormat(cJSON_GetObjectItem(root, "texture_pixel_format"), VelColorFormatAlpha);
        if (loadPage(path, page->valuestring, format) < 0)
            result = -7;
    }
    // Glyph rectangles become texture coordinates of the page.
    if (texture_ && texture_->width() > 0 && texture_->height() > 0) {
        // For example, a left edge of 64 on a page 256 wide becomes 0.25. Without a page the
        // rectangles stay in pixels.
        const float w = float(texture_->width());
        const float h = float(texture_->height());
        for (uint32_t i = 0; i < glyphCount_; ++i) {
            if (VelFontChar* g = glyphs_[i].get()) {
                g->left /= w;
                g->right /= w;
                g->top /= h;
                g->bottom /= h;
            }
        }
    }

    // This runs even when glyph reading failed. With no glyphs, highestCode stays 0 and the map
    // has one entry. Only a failed allocation here returns early.
    if (buildCodeMap(highestCode) < 0)
        return -8;
    return result;
}

int32_t VelFont::loadPage(const char* fontPath, const char* name, uint8_t format)
{
    // The page lies beside the font file; a name that leaves that folder is refused.
    if (!isSafeRelativePath(name))
        return -7;
    // The page path is built from the font file's folder, the name and "tga". The texture is
    // requested under a djb2 hash of that full path.
    const std::string path = buildFilePath("tga", {directoryOfPath(fontPath), name});
    VelTexture* texture = nullptr;
    if (acquireTexture(djb2Hash(path.c_str()), &texture, defaultTextureShareMode, defaultTextureFlags, format) < 0) {
        // On failure, whatever texture came back is released.
        velRelease(texture);
        return -7;
    }
    texture_ = VelRef<VelTexture>::adopt(texture);
    // A negative read drops the page again. Only a result of 0 flips the rows; a positive one
    // leaves them as loaded.
    const int32_t read = texture->loadTGA(path.c_str());
    if (read < 0) {
        texture_.reset();
        return -7;
    }
    // Rows are kept bottom first; glyph rectangles count from the top.
    if (read == 0)
        texture->flipVertically();
    return 0;
}

int32_t VelFont::readGlyphs(const cJSON* characters, uint32_t* highestCode)
{
    if (!cJSON_IsArray(characters))
        return 0;
    // A missing or empty array gives no glyphs and 0. More entries than kMaxGlyphs give -5 before
    // anything is allocated.
    const int size = cJSON_GetArraySize(characters);
    if (size == 0)
        return 0;
    if (uint32_t(size) > kMaxGlyphs)
        return -5;
    glyphs_.reset(new (std::nothrow) std::unique_ptr<VelFontChar>[size]);
    if (!glyphs_)
        return 0;
    // There is one slot per JSON entry, so glyph i is entry i and a rejected entry leaves its slot
    // null.
    glyphCount_ = uint32_t(size);
    int32_t result = 0;
    uint32_t index = 0;
    for (const cJSON* entry = characters->child; entry; entry = entry->next, ++index) {
        if (!cJSON_IsObject(entry)) {
            result = -6;
            continue;
        }
        const cJSON* code = cJSON_GetObjectItem(entry, "char_code");
        const cJSON* coords = cJSON_GetObjectItem(entry, "tex_coords");
        uint16_t charCode = 0;
        if (!cJSON_IsNumber(code) || !cJSON_IsArray(coords) || !readU16(code, &charCode)) {
            result = -5;
            continue;
        }
        double c[4];
        // Once one coordinate is missing, complete stays false and v is no longer read. Values are
        // taken through valueint, so fractions are cut off.
        bool complete = true;
        for (int k = 0; k < 4; ++k) {
            const cJSON* v = cJSON_GetArrayItem(coords, k);
            complete = complete && cJSON_IsNumber(v);
            c[k] = complete ? double(v->valueint) : 0;
        }
        // The advance is right minus left: [10, 0, 18, 12] gives 8. A negative width is rejected
        // with -5.
        const double advance = c[2] - c[0];
        if (!complete || advance < 0 || advance > 65535) {
            result = -5;
            continue;
        }
        VelFontChar* glyph = new (std::nothrow) VelFontChar;
        if (!glyph) {
            result = -8;
            continue;
        }
        glyph->charCode = charCode;
        glyph->left = float(c[0]);
        glyph->top = float(c[1]);
        glyph->right = float(c[2]);
        glyph->bottom = float(c[3]);
        glyph->advance = uint16_t(advance);
        glyphs_[index].reset(glyph);
        *highestCode = std::max<uint32_t>(*highestCode, charCode);
    }
    return result;
}

int32_t VelFont::buildCodeMap(uint32_t highestCode)
{
    // The map has one entry per code up to the highest: a highest code of 122 gives 123 entries.
    // Codes fit in 16 bits, so the size cannot wrap.
    const uint32_t size = highestCode + 1;
    codeMap_.reset(new (std::nothrow) uint16_t[size]);
    if (!codeMap_)
        return -8;
    codeMapSize_ = size;
    std::fill(codeMap_.get(), codeMap_.get() + size, kNoGlyph);
    for (uint32_t i = 0; i < glyphCount_; ++i)
        if (glyphs_[i])
            codeMap_[glyphs_[i]->charCode] = uint16_t(i);
    return 0;
}

int32_t VelFont::writeToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return -1;
    jsonSetDataType(root, "VELFNT");
    jsonSetVersion(root, "3.0");
    // Without a page the size is 1, so rectangles that stayed in pixels are written unchanged.
    const double w = texture_ ? double(texture_->width()) : 1.0;
    const double h = texture_ ? double(texture_->height()) : 1.0;
    if (texture_ && texture_->name()) {
        const std::string& file = *texture_->name();
        // This drops the text after the last dot. With no dot, rfind gives npos and the whole name
        // is kept.
        const size_t dot = file.rfind('.');
        cJSON_AddStringToObject(root, "texture_file_name", file.substr(0, dot).c_str());
    }
    if (texture_)
        cJSON_AddStringToObject(root, "texture_pixel_format", colorFormatName(texture_->formatCode()));
    if (isMonospace())
        cJSON_AddNumberToObject(root, "width", width_);
    cJSON_AddNumberToObject(root, "height", height_);
    cJSON_AddNumberToObject(root, "baseline", baseline_);
    if (name_ && !name_->empty())
        cJSON_AddStringToObject(root, "name", name_->c_str());
    if (familyName_ && !familyName_->empty())
        cJSON_AddStringToObject(root, "family_name", familyName_->c_str());
    cJSON_AddItemToObject(root, "attributes", jsonWriteFontStyle(attributes_));
    if (glyphCount_ != 0) {
        cJSON* characters = cJSON_AddArrayToObject(root, "characters");
        for (uint32_t i = 0; characters && i < glyphCount_; ++i) {
            const VelFontChar* g = glyphs_[i].get();
            // Null slots from rejected entries are skipped, so fewer entries than glyphCount_ may
            // be written.
            if (!g)
                continue;
            cJSON* entry = cJSON_CreateObject();
            cJSON_AddNumberToObject(entry, "char_code", g->charCode);
            // Rounded: on a page whose size is not a power of two the
            // product lands just below the integer it came from.
            const double coords[4] = {std::round(double(g->left) * w), std::round(double(g->top) * h),
                                      std::round(double(g->right) * w), std::round(double(g->bottom) * h)};
            // For example, a left of 0.25 on a page 256 wide is written as 64.
            cJSON* array = cJSON_CreateDoubleArray(coords, 4);
            cJSON_AddItemToObject(entry, "tex_coords", array);
            cJSON_AddItemToArray(characters, entry);
        }
    }
    // Each entry belongs to root once added, so deleting root after the write frees them all.
    const int32_t result = writeJSONFile(root, path, formatted);
    cJSON_Delete(root);
    return result;
}

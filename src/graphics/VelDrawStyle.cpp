/*
 * Holds a fill mode, colour, texture and flags for drawing, plus optional per-state variants.
 * Variants are made on demand from the style's current settings and looked up by state, falling
 * back to the normal style. Messages change colour, alpha, grey or texture at a colour index.
 * fromJSON and toJSON share one key layout, where a fill mode's parameters sit under a key named
 * after the mode. The state-style functions wrap that layout for a normal entry plus one entry per
 * state, each given inline or as a style file name.
 */
#include "graphics/VelDrawStyle.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTexture.h"
#include "io/VelFile.h"
#include "io/VelJSON.h"
#include "io/VelFilePath.h"
#include "math/VelColorFloat.h"
#include "math/VelColor4F.h"
#include "math/VelColorMulti.h"

namespace {

// Position n holds the key for state code n in the state-style JSON.
constexpr const char* kStateKeys[VelDrawStyle::kStateCount] = {"state_disabled", "state_pressed",
                                                              "state_marked"};

struct FillName {
    uint8_t mode;
    const char* name;
};
constexpr FillName kFillNames[] = {
    {VelDrawStyle::FillFlat, "flat_color"},
    {VelDrawStyle::FillHorizontalGradient, "horizontal_gradient"},
    {VelDrawStyle::FillVerticalGradient, "vertical_gradient"},
    {VelDrawStyle::FillTexture, "texture"},
};

const char* fillModeName(uint8_t mode)
{
    for (const FillName& fill : kFillNames) {
        if (fill.mode == mode)
            return fill.name;
    }
    // Unknown modes have no name, and toJSON then writes no fill_mode.
    return nullptr;
}

// The colour under key, read over white.
VelColor4F readColor(const cJSON* object, const char* key)
{
    VelColor4F colour;
    jsonReadColor(cJSON_GetObjectItem(object, key), &colour);
    return colour;
}

void addColor(cJSON* object, const char* key, const VelColor4F* colour)
{
    cJSON* array = cJSON_CreateArray();
    jsonWriteColor4F(array, colour);
    cJSON_AddItemToObject(object, key, array);
}

// The texture's file name without ".tga", the form style files name it by.
std::string textureFileStem(const VelTexture* texture)
{
    const std::string* name = texture->name();
    if (!name)
        return std::string();
    const size_t n = name->size();
    // "ground.tga" becomes "ground"; a name without that ending stays whole.
    return n >= 4 && name->compare(n - 4, 4, ".tga") == 0 ? name->substr(0, n - 4) : *name;
}

}  // namespace

VelDrawStyle::VelDrawStyle() = default;

// The colour is cloned, so the caller keeps its own.
VelDrawStyle::VelDrawStyle(uint8_t fillMode, const VelColor4F* colour, uint8_t flags)
    : flags_(flags), fillMode_(fillMode), color_(colour ? colour->clone() : nullptr)
{
}

VelDrawStyle::VelDrawStyle(uint8_t fillMode, const VelColor4F* colour, VelTexture* texture, uint8_t flags)
    : VelDrawStyle(fillMode, colour, flags)
{
    texture_.set(texture);
}

VelDrawStyle::~VelDrawStyle() = default;

uint8_t VelDrawStyle::styleKind() const
{
    return KindDrawStyle;
}

VelDrawStyle* VelDrawStyle::clone() const
{
    // copyFrom fills the empty copy; state variants are not carried over.
    auto* copy = new (std::nothrow) VelDrawStyle;
    if (copy)
        copy->copyFrom(this);
    return copy;
}

void VelDrawStyle::copyFrom(const VelDrawStyle* other)
{
    if (!other || other == this)
        return;
    // Flags are ORed in, so the target keeps any it already had; everything else is replaced, the
    // colour by a clone.
    flags_ |= other->flags_;
    fillMode_ = other->fillMode_;
    setColor(other->color_.get());
    textureName_ = other->textureName_;
    texture_.set(other->texture_.get());
}

VelDrawStyle* VelDrawStyle::stateStyle(uint8_t state)
{
    if (state == StateNormal)
        return this;
    // Null for a state that has no variant yet, or for a code that validState refuses.
    return validState(state) ? stateStyles_[state].get() : nullptr;
}

VelDrawStyle* VelDrawStyle::styleForState(uint8_t state)
{
    VelDrawStyle* style = stateStyle(state);
    // Falls back to the normal style when the state has no variant.
    return style ? style : this;
}

VelDrawStyle* VelDrawStyle::stateStyleCreate(uint8_t state)
{
    if (state == StateNormal)
        return this;
    if (!validState(state))
        return nullptr;
    VelRef<VelDrawStyle>& slot = stateStyles_[state];
    // Created once, from this style as it is at that moment; later changes to this style do not
    // reach an existing variant.
    if (!slot)
        slot = VelRef<VelDrawStyle>::adopt(makeStateStyle());
    return slot.get();
}

VelDrawStyle* VelDrawStyle::makeStateStyle() const
{
    // The constructor clones the colour; the variant refers to the same texture and starts with
    // the same flags.
    auto* style = new (std::nothrow) VelDrawStyle(fillMode_, color_.get(), texture_.get(), flags_);
    if (style)
        style->textureName_ = textureName_;
    return style;
}

void VelDrawStyle::setTexture(VelTexture* texture)
{
    // Skips the set when the texture is unchanged.
    if (texture != texture_.get())
        texture_.set(texture);
}

void VelDrawStyle::freeStateStyles()
{
    for (VelRef<VelDrawStyle>& slot : stateStyles_)
        slot.reset();
}

void VelDrawStyle::clearColorAndStates()
{
    color_.reset();
    freeStateStyles();
}

VelColor4F* VelDrawStyle::colorAt(uint8_t index) const
{
    return color_ ? color_->colorAt(index) : nullptr;
}

void VelDrawStyle::setColor(const VelColor4F* colour)
{
    color_.reset(colour ? colour->clone() : nullptr);
}

VelColorMulti4F* VelDrawStyle::ensureMulti()
{
    // A plain colour, or no colour, is replaced by a multi-colour; if allocation fails, the old
    // colour stays and null is returned.
    if (!color_ || !color_->isMulti()) {
        // The multi-colour takes over the plain colour's components.
        auto* multi = color_ ? new (std::nothrow) VelColorMulti4F(color_.get())
                             : new (std::nothrow) VelColorMulti4F;
        if (!multi)
            return nullptr;
        color_.reset(multi);
    }
    return static_cast<VelColorMulti4F*>(color_.get());
}

void VelDrawStyle::setColorAt(uint8_t index, const VelColor4F* colour)
{
    if (!colour)
        return;
    // The main colour is set in place, or a clone becomes the whole colour when there is none; any
    // other index needs a multi-colour.
    if (index == ColorMain) {
        if (color_)
            color_->setColorAt(ColorMain, colour);
        else
            setColor(colour);
        return;
    }
    if (VelColorMulti4F* multi = ensureMulti())
        multi->setColorAt(index, colour);
}

void VelDrawStyle::setColorObjectAt(uint8_t index, const VelColor4F* colour)
{
    // A null colour clears: the whole colour for ColorMain, only that entry otherwise.
    if (colour)
        setColorAt(index, colour);
    else if (index == ColorMain)
        color_.reset();
    else if (color_)
        color_->clearColorAt(index);
}

void VelDrawStyle::setAlphaAt(uint8_t index, float alpha)
{
    // With no colour at all, even the main index goes through ensureMulti and creates a
    // multi-colour.
    if (index == ColorMain && color_)
        color_->setAlpha(alpha);
    else if (VelColorMulti4F* multi = ensureMulti())
        multi->setAlphaAt(index, alpha);
}

void VelDrawStyle::setGreyAt(uint8_t index, float grey)
{
    if (index == ColorMain && color_)
        color_->setGrey(grey);
    else if (VelColorMulti4F* multi = ensureMulti())
        multi->setGreyAt(index, grey);
}

void VelDrawStyle::handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value)
{
    if (!value)
        return;
    // Only the low byte selects the colour: index 0x102 addresses colour 2.
    const auto at = uint8_t(index & 0xFF);
    switch (code) {
    case PropertyGrey:
    case PropertyGreyAlt:
        setGreyAt(at, *static_cast<const float*>(value));
        break;
    case PropertyColor3: {
        const auto* rgb = static_cast<const VelColor3F*>(value);
        // An RGB value arrives opaque, with alpha 1.
        const VelColor4F colour(rgb->red(), rgb->green(), rgb->blue(), 1.0f);
        setColorAt(at, &colour);
        break;
    }
    case PropertyColorObject:
        setColorObjectAt(at, static_cast<const VelColor4F*>(value));
        break;
    case PropertyWholeColor:
        setColor(static_cast<const VelColor4F*>(value));
        break;
    case PropertyAlpha:
        setAlphaAt(at, *static_cast<const float*>(value));
        break;
    case PropertyTexture:
        // The message carries a const pointer, while the style keeps a non-const ref to the
        // texture.
        setTexture(const_cast<VelTexture*>(static_cast<const VelTexture*>(value)));
        break;
    default:
        break;
    }
}

int32_t VelDrawStyle::fromJSON(const cJSON* json)
{
    if (!json)
        return -1;
    const cJSON* fill = cJSON_GetObjectItem(json, "fill_mode");
    if (cJSON_IsString(fill)) {
        const char* name = fill->valuestring;
        // Parameters sit under the mode's own name, as in
        // {"fill_mode":"texture","texture":{"texture_file_name":"paper"}}; an unknown name changes
        // nothing.
        const cJSON* params = cJSON_GetObjectItem(json, name);
        if (std::strcmp(name, "flat_color") == 0) {
            fillMode_ = FillFlat;
            // The flat colour changes only when color_1 is present.
            if (cJSON_GetObjectItem(params, "color_1")) {
                const VelColor4F main = readColor(params, "color_1");
                setColorObjectAt(ColorMain, &main);
            }
        } else if (std::strcmp(name, "horizontal_gradient") == 0 ||
                   std::strcmp(name, "vertical_gradient") == 0) {
            fillMode_ = std::strcmp(name, "vertical_gradient") == 0 ? FillVerticalGradient
                                                                   : FillHorizontalGradient;
            // Gradient colours missing from params read as white, through readColor.
            if (cJSON_IsObject(params)) {
                const VelColor4F first = readColor(params, "color_1");
                const VelColor4F second = readColor(params, "color_2");
                setColorObjectAt(ColorMain, &first);
                setColorObjectAt(ColorGradient, &second);
            }
        } else if (std::strcmp(name, "texture") == 0) {
            fillMode_ = FillTexture;
            if (cJSON_IsObject(params)) {
                const cJSON* file = cJSON_GetObjectItem(params, "texture_file_name");
                setTextureName(cJSON_IsString(file) ? file->valuestring : nullptr);
                // The loaded texture is dropped so that toJSON writes the new name.
                texture_.reset();
            }
        }
    }
    const cJSON* outline = cJSON_GetObjectItem(json, "outline");
    // Outline and shadow change only when their key is present; any value other than true clears
    // the flag.
    if (outline) {
        if (cJSON_IsTrue(outline))
            addFlags(FlagOutline);
        else
            removeFlags(FlagOutline);
    }
    const cJSON* shadow = cJSON_GetObjectItem(json, "shadow");
    if (shadow) {
        if (cJSON_IsTrue(shadow))
            addFlags(FlagShadow);
        else
            removeFlags(FlagShadow);
    }
    // Answers 0 even when no key matched.
    return 0;
}

cJSON* VelDrawStyle::toJSON(bool withHeader) const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    if (withHeader) {
        jsonSetDataType(json, "VELDST");
        jsonSetVersion(json, "1.0");
    }
    const char* fill = fillModeName(fillMode_);
    if (fill)
        cJSON_AddItemToObject(json, "fill_mode", cJSON_CreateString(fill));
    switch (fillMode_) {
    case FillFlat:
        if (color_) {
            cJSON* params = cJSON_CreateObject();
            addColor(params, "color_1", color_.get());
            cJSON_AddItemToObject(json, fill, params);
        }
        break;
    case FillHorizontalGradient:
    case FillVerticalGradient: {
        const VelColor4F* first = colorAt(ColorMain);
        const VelColor4F* second = colorAt(ColorGradient);
        if (first || second) {
            cJSON* params = cJSON_CreateObject();
            if (first)
                addColor(params, "color_1", first);
            if (second)
                addColor(params, "color_2", second);
            cJSON_AddItemToObject(json, fill, params);
        }
        break;
    }
    case FillTexture: {
        // A set texture gives its file stem; otherwise the stored name is written, and an empty
        // name writes no parameters.
        const std::string name = texture_ ? textureFileStem(texture_.get()) : textureName_;
        if (!name.empty()) {
            cJSON* params = cJSON_CreateObject();
            cJSON_AddItemToObject(params, "texture_file_name", cJSON_CreateString(name.c_str()));
            cJSON_AddItemToObject(json, fill, params);
        }
        break;
    }
    default:
        break;
    }
    if (hasFlags(FlagOutline))
        cJSON_AddItemToObject(json, "outline", cJSON_CreateTrue());
    if (hasFlags(FlagShadow))
        cJSON_AddItemToObject(json, "shadow", cJSON_CreateTrue());
    return json;
}

int32_t VelDrawStyle::loadFromFile(const char* path)
{
    cJSON* json = nullptr;
    const int32_t loaded = jsonLoadFile(path, &json);
    // Load errors other than -4 are passed back as they are.
    if (loaded < 0 && loaded != -4)
        return loaded;
    // An unparsable text reaches fromJSON as null and answers -1.
    const int32_t result = fromJSON(json);
    cJSON_Delete(json);
    return result;
}

int32_t VelDrawStyle::writeToFile(const char* path, bool formatted) const
{
    if (!path)
        return -1;
    cJSON* json = toJSON(true);
    const int32_t result = writeJSONFile(json, path, formatted);
    cJSON_Delete(json);
    return result;
}

int32_t VelDrawStyle::readStyleEntry(const cJSON* entry)
{
    if (cJSON_IsString(entry)) {
        // A string entry names a style file, whose path is built from the data directory and
        // "data/styles/". An object entry is the style itself, and anything else gives -2.
        const std::string path = buildFilePath("vds", {dataDirectory, "data/styles/", entry->valuestring});
        return loadFromFile(path.c_str());
    }
    if (cJSON_IsObject(entry))
        return fromJSON(entry);
    return -2;
}

int32_t VelDrawStyle::stateStylesFromJSON(const cJSON* json)
{
    if (!json)
        return -1;
    // The result is 1 when any entry read with result 0, the normal one or a state's, and -2 when
    // none did.
    int32_t result = readStyleEntry(cJSON_GetObjectItem(json, "state_normal")) == 0 ? 1 : -2;
    for (uint8_t state = 0; state < kStateCount; ++state) {
        const cJSON* entry = cJSON_GetObjectItem(json, kStateKeys[state]);
        if (!cJSON_IsString(entry) && !cJSON_IsObject(entry))
            continue;
        // The normal entry is read first, so a variant created here starts from the freshly loaded
        // normal style.
        VelDrawStyle* style = stateStyleCreate(state);
        if (style && style->readStyleEntry(entry) == 0)
            result = 1;
    }
    return result;
}

cJSON* VelDrawStyle::stateStylesToJSON() const
{
    cJSON* json = cJSON_CreateObject();
    if (!json)
        return nullptr;
    // The normal style goes first without a header, then each existing variant under its state
    // key.
    cJSON_AddItemToObject(json, "state_normal", toJSON(false));
    for (uint8_t state = 0; state < kStateCount; ++state) {
        if (stateStyles_[state])
            cJSON_AddItemToObject(json, kStateKeys[state], stateStyles_[state]->toJSON(false));
    }
    return json;
}

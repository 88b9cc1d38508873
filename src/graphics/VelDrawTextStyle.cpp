/*
 * Getters read through params(), which falls back to a shared default block, and every setter goes
 * through ensureParams(), which makes the block on first write. clone and copyParams carry the
 * block along with the base look. fromJSON reads the base style first, then only text keys whose
 * values differ from the defaults, so reading default values creates no block. toJSON adds the
 * text keys only when a block exists.
 */
#include "graphics/VelDrawTextStyle.h"

#include <cjson/cJSON.h>

#include <new>

#include "io/VelJSON.h"

VelDrawTextStyle::VelDrawTextStyle() = default;

VelDrawTextStyle::VelDrawTextStyle(uint8_t fillMode, const VelColor4F* colour, uint8_t flags)
    : VelDrawStyle(fillMode, colour, flags)
{
}

VelDrawTextStyle::~VelDrawTextStyle() = default;

const VelTextStyleParams& VelDrawTextStyle::params() const
{
    // One default block shared by every style that has none of its own, so getters never allocate.
    static const VelTextStyleParams kDefaults;
    return params_ ? *params_ : kDefaults;
}

VelTextStyleParams& VelDrawTextStyle::ensureParams()
{
    if (!params_)
        params_ = std::make_unique<VelTextStyleParams>();
    return *params_;
}

uint8_t VelDrawTextStyle::styleKind() const
{
    return KindTextStyle;
}

VelDrawStyle* VelDrawTextStyle::clone() const
{
    auto* copy = new (std::nothrow) VelDrawTextStyle;
    if (copy) {
        // copyFrom takes only the base look; the block is deep-copied separately so the copy owns
        // its own, and a source without a block leaves the copy without one.
        copy->copyFrom(this);
        if (params_)
            copy->params_ = std::make_unique<VelTextStyleParams>(*params_);
    }
    return copy;
}

VelDrawStyle* VelDrawTextStyle::makeStateStyle() const
{
    // A sub-style made for a missing state gets this style's fill, colour and flags but not its
    // text parameters, so it answers the defaults until set.
    return new (std::nothrow) VelDrawTextStyle(fillMode(), color(), flags());
}

void VelDrawTextStyle::copyParamsFrom(const VelDrawTextStyle* other)
{
    if (other)
        copyParams(other);
}

void VelDrawTextStyle::copyParams(const VelDrawTextStyle* other)
{
    // other is used without a null check here; copyParamsFrom is the entry that checks it.
    copyFrom(other);
    // Assigning other's params() copies its defaults when it has no block, so this style ends with
    // a block either way.
    ensureParams() = other->params();
}

void VelDrawTextStyle::setScaleXY(const float* xy)
{
    if (xy)
        ensureParams().scale.set(xy[0], xy[1]);
}

int32_t VelDrawTextStyle::fromJSON(const cJSON* json)
{
    // The base reader fails only for null json, so null is rejected before any key is read.
    if (VelDrawStyle::fromJSON(json) < 0)
        return -1;
    const cJSON* interline = cJSON_GetObjectItem(json, "interline");
    // Zero equals the default and is skipped; any other number creates the block.
    if (cJSON_IsNumber(interline) && interline->valuedouble != 0.0)
        setInterline(float(interline->valuedouble));
    const cJSON* kerning = cJSON_GetObjectItem(json, "kerning");
    if (cJSON_IsNumber(kerning) && kerning->valuedouble != 0.0)
        setKerning(float(kerning->valuedouble));
    // Starts at (1, 1), so unless the reader changes it the scale equals the default and no block
    // is made.
    VelPoint2F scale(1.0f, 1.0f);
    jsonReadPoint2F(cJSON_GetObjectItem(json, "scale_xy"), &scale);
    if (!scale.isOne())
        ensureParams().scale = scale;
    // Compared at double precision, as the file gives it: a file's 0.05
    // differs from the single-precision default and is kept.
    const cJSON* shadow = cJSON_GetObjectItem(json, "shadow_shift");
    if (cJSON_IsNumber(shadow) && shadow->valuedouble != double(VelTextStyleParams::kDefaultShadowShift))
        setShadowShift(float(shadow->valuedouble));
    const cJSON* outline = cJSON_GetObjectItem(json, "outline_size");
    if (cJSON_IsNumber(outline) && outline->valuedouble != double(VelTextStyleParams::kDefaultOutlineSize))
        setOutlineSize(float(outline->valuedouble));
    return 0;
}

cJSON* VelDrawTextStyle::toJSON(bool withHeader) const
{
    cJSON* json = VelDrawStyle::toJSON(withHeader);
    // Without a block only the base keys are written, and reading that back keeps the defaults.
    if (!json || !params_)
        return json;
    cJSON_AddItemToObject(json, "interline", cJSON_CreateNumber(params_->interline));
    cJSON_AddItemToObject(json, "kerning", cJSON_CreateNumber(params_->kerning));
    // The scale goes out as a two-number array, the form scale_xy is read back from.
    const float scale[2] = {params_->scale.x(), params_->scale.y()};
    cJSON_AddItemToObject(json, "scale_xy", cJSON_CreateFloatArray(scale, 2));
    cJSON_AddItemToObject(json, "shadow_shift", cJSON_CreateNumber(params_->shadowShift));
    cJSON_AddItemToObject(json, "outline_size", cJSON_CreateNumber(params_->outlineSize));
    return json;
}

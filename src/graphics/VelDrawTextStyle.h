// A draw style for text: adds line spacing, letter spacing, shadow distance,
// outline width (all fractions of the line height) and a scale. The
// parameters live in a block made by the first setter; without it the
// getters answer the defaults.
#pragma once

#include <memory>

#include "math/VelPoint.h"
#include "graphics/VelDrawStyle.h"

struct VelTextStyleParams {
    static constexpr float kDefaultShadowShift = 0.05f;
    static constexpr float kDefaultOutlineSize = 0.05f;

    float interline = 0.0f;
    float kerning = 0.0f;
    float shadowShift = kDefaultShadowShift;
    float outlineSize = kDefaultOutlineSize;
    VelPoint2F scale{1.0f, 1.0f};
};

class VelDrawTextStyle : public VelDrawStyle {
public:
    VelDrawTextStyle();
    VelDrawTextStyle(uint8_t fillMode, const VelColor4F* colour, uint8_t flags = 0);
    ~VelDrawTextStyle() override;

    uint8_t styleKind() const override;
    VelDrawStyle* clone() const override;
    cJSON* toJSON(bool withHeader) const override;
    int32_t fromJSON(const cJSON* json) override;
    // Null ignored, else copyParams.
    virtual void copyParamsFrom(const VelDrawTextStyle* other);

    // copyFrom, then every parameter (the other's defaults when it has no
    // block), so this style always ends with a block.
    void copyParams(const VelDrawTextStyle* other);

    float interline() const { return params().interline; }
    void setInterline(float value) { ensureParams().interline = value; }
    float kerning() const { return params().kerning; }
    void setKerning(float value) { ensureParams().kerning = value; }
    float shadowShift() const { return params().shadowShift; }
    void setShadowShift(float value) { ensureParams().shadowShift = value; }
    float outlineSize() const { return params().outlineSize; }
    void setOutlineSize(float value) { ensureParams().outlineSize = value; }
    float scaleX() const { return params().scale.x(); }
    float scaleY() const { return params().scale.y(); }
    void setScale(float scale) { ensureParams().scale.set(scale, scale); }
    void setScaleX(float scale) { ensureParams().scale.setX(scale); }
    void setScaleY(float scale) { ensureParams().scale.setY(scale); }
    // Null ignored.
    void setScaleXY(const float* xy);
    bool isScaled() const { return params_ && !params_->scale.isOne(); }
    bool hasParams() const { return params_ != nullptr; }
    void freeParams() { params_.reset(); }

protected:
    VelDrawStyle* makeStateStyle() const override;

private:
    const VelTextStyleParams& params() const;
    VelTextStyleParams& ensureParams();

    std::unique_ptr<VelTextStyleParams> params_;
};

// A light that travels in one direction, with an optional colour and the
// ambient share a vertex facing away from it keeps. Lit objects use the
// first light of their lighting manager to shade their vertex colours.
#pragma once

#include <memory>

#include "graphics/VelLight.h"
#include "math/VelColorFloat.h"
#include "math/VelPoint.h"

class VelLightDirectional : public VelLight {
public:
    // Direction (0, 1, 0), no colour, ambient 0.
    VelLightDirectional();
    ~VelLightDirectional() override;

    VelPoint3F* direction() override { return direction_.get(); }
    // Null is ignored.
    void setDirection(const VelPoint3F* direction) override;
    void setDirectionValue(VelPoint3F direction) override;
    VelColor3F* color() override { return color_.get(); }
    // Null deletes the colour; marked changed either way.
    void setColor(const VelColor3F* colour) override;
    void setColorRGB(float red, float green, float blue) override;
    // Marked changed only when the value differs.
    void setAmbient(float ambient) override;
    float ambient() const override { return ambient_; }

private:
    std::unique_ptr<VelColor3F> color_;
    std::unique_ptr<VelPoint3F> direction_;
    float ambient_ = 0.0f;
};

// The lights a lit 3-D object is updated with, retained in insertion
// order; only the first one shades vertex colours.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelObject.h"

class VelLight;

class VelLightingManager : public VelObject {
public:
    VelLightingManager() = default;
    ~VelLightingManager() override;

    // Null is ignored; the light is retained.
    void addLight(VelLight* light);
    // Null past the end (so nothing is lit by an empty manager).
    VelLight* lightAt(uint32_t index) const;
    uint32_t lightCount() const { return uint32_t(lights_.size()); }
    // Updates every light in order: 1.
    int update(VelObject* sender, double dt) override;

private:
    std::vector<VelLight*> lights_;
};

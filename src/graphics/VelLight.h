// Base of the engine's lights, which light meshes in software through
// their vertex colours (no GL light is enabled). The base holds only the
// flags; its light operations answer the defaults (no direction, no
// colour, ambient 0) that a concrete light overrides.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelColor3F;
struct VelPoint3F;

class VelLight : public VelObject {
public:
    enum Flags : uint8_t {
        FlagDirectional = 1,
        // Set by setters that change something, cleared by update.
        FlagChanged = 2,
    };

    VelLight();
    ~VelLight() override;

    // Clears the changed bit: 1.
    int update(VelObject* sender, double dt) override;

    // The way the light travels; null for a light without direction.
    virtual VelPoint3F* direction();
    virtual void setDirection(const VelPoint3F* direction);
    virtual void setDirectionValue(VelPoint3F direction);
    virtual VelColor3F* color();
    virtual void setColor(const VelColor3F* colour);
    virtual void setColorRGB(float red, float green, float blue);
    virtual void setAmbient(float ambient);
    // The share of its colour a vertex facing away from the light keeps.
    virtual float ambient() const;

    uint8_t flags() const { return flags_; }
    void clearFlags() { flags_ = 0; }
    bool hasAllFlags(uint8_t mask) const { return (flags_ & mask) == mask; }
    bool hasAnyFlag(uint8_t mask) const { return (flags_ & mask) != 0; }
    void setChanged() { flags_ |= FlagChanged; }
    void clearChanged() { flags_ &= uint8_t(~FlagChanged); }

protected:
    void addFlags(uint8_t mask) { flags_ |= mask; }

private:
    uint8_t flags_ = 0;
};

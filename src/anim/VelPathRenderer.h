// Base of the objects that draw a path: a flag byte whose bits the
// concrete renderer defines, and the path kind it draws.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelPathRenderer : public VelObject {
public:
    VelPathRenderer() = default;
    ~VelPathRenderer() override;

    virtual int32_t numDimensions() const;
    virtual int32_t pathKind() const;
    // True when every bit of the mask is set.
    virtual bool hasFlags(uint8_t mask) const;
    virtual void setFlags(uint8_t mask);
    virtual void clearFlags(uint8_t mask);

    uint8_t flags() const { return flags_; }
    void clearAllFlags() { flags_ = 0; }

protected:
    uint8_t flags_ = 0;
};

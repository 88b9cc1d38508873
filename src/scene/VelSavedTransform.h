// A snapshot of a 3-D object's position, rotation and scale, each optional,
// so an animation can return the object to where it stood.
#pragma once

#include <memory>

#include "math/VelPoint.h"

class VelSavedTransform {
public:
    enum Part : uint32_t {
        PartPosition = 1,
        PartRotation = 2,
        PartScale = 4,
    };

    VelSavedTransform() = default;

    // Copies the point in (creating the entry); null deletes the entry.
    void setPosition(const VelPoint3F* p) { assign(position_, p); }
    void setRotation(const VelPoint3F* p) { assign(rotation_, p); }
    void setScale(const VelPoint3F* p) { assign(scale_, p); }
    const VelPoint3F* position() const { return position_.get(); }
    const VelPoint3F* rotation() const { return rotation_.get(); }
    const VelPoint3F* scale() const { return scale_.get(); }

    // A copy of the present entries; null when memory runs out.
    VelSavedTransform* clone() const;

private:
    static void assign(std::unique_ptr<VelPoint3F>& entry, const VelPoint3F* p);

    std::unique_ptr<VelPoint3F> position_;
    std::unique_ptr<VelPoint3F> rotation_;
    std::unique_ptr<VelPoint3F> scale_;
};

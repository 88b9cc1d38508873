// A position on a sphere by longitude and latitude in degrees, with the
// conversions to and from 3-D directions and the great-circle distance.
// Longitude 0 lies on +X, 90 on -Z; latitude 90 is +Y. No wrapping takes
// place in the arithmetic.
#pragma once

#include "math/VelComponents.h"
#include "math/VelPoint.h"

struct VelSphericalCoords2F : VelComponents<VelSphericalCoords2F, float, 2> {
    using VelComponents::VelComponents;
    using VelComponents::set;

    VelSphericalCoords2F() = default;
    // Null gives (0, 0).
    explicit VelSphericalCoords2F(const VelSphericalCoords2F* other) { set(other); }

    float longitude() const { return at(0); }
    float latitude() const { return at(1); }
    void setLongitude(float v) { setAt(0, v); }
    void setLatitude(float v) { setAt(1, v); }
    void setNorthPole() { set(0.0f, 90.0f); }
    void setSouthPole() { set(0.0f, -90.0f); }

    void addLongitude(float d) { addAt(0, d); }
    void addLatitude(float d) { addAt(1, d); }
    void subtractLongitude(float d) { subtractAt(0, d); }
    void subtractLatitude(float d) { subtractAt(1, d); }
    void scaleLongitude(float f) { scaleAt(0, f); }
    void scaleLatitude(float f) { scaleAt(1, f); }
    void divideLongitude(float d) { divideAt(0, d); }
    void divideLatitude(float d) { divideAt(1, d); }

    bool equals(float longitude, float latitude) const
    {
        return this->longitude() == longitude && this->latitude() == latitude;
    }
    using VelComponents::equals;
    bool isZero() const { return longitude() == 0.0f && latitude() == 0.0f; }

    // From a direction; null ignored, a zero vector gives NaN.
    void setFromPoint(const VelPoint3F* p);
    VelPoint3F toPoint(float radius) const;
    VelPoint3F toUnitPoint() const { return toPoint(1.0f); }

    // Haversine distance on a sphere of the radius (in its unit); 0 for null.
    float distanceTo(const VelSphericalCoords2F* other, float radius) const;
    float distanceTo(float longitude, float latitude, float radius) const;
};

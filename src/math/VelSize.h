// Sizes: 2-D and 3-D extents (views, sprites, textures, screen modes, box
// half extents). Plain values with the component arithmetic of the points.
#pragma once

#include <cstdint>
#include <string>

#include "math/VelComponents.h"

// The width, height (and depth) names over the shared component arithmetic.
template <typename D, typename T, int N>
struct VelSizeAxes : VelComponents<D, T, N> {
    using Base = VelComponents<D, T, N>;
    using Base::Base;

    T width() const { return this->at(0); }
    T height() const { return this->at(1); }
    T depth() const requires(N == 3) { return this->at(2); }
    void setWidth(T v) { this->setAt(0, v); }
    void setHeight(T v) { this->setAt(1, v); }
    void setDepth(T v) requires(N == 3) { this->setAt(2, v); }

    void addWidth(T d) { this->addAt(0, d); }
    void addHeight(T d) { this->addAt(1, d); }
    void addDepth(T d) requires(N == 3) { this->addAt(2, d); }
    void subtractWidth(T d) { this->subtractAt(0, d); }
    void subtractHeight(T d) { this->subtractAt(1, d); }
    void subtractDepth(T d) requires(N == 3) { this->subtractAt(2, d); }
    void scaleWidth(T f) { this->scaleAt(0, f); }
    void scaleHeight(T f) { this->scaleAt(1, f); }
    void scaleDepth(T f) requires(N == 3) { this->scaleAt(2, f); }
    void divideWidth(T d) { this->divideAt(0, d); }
    void divideHeight(T d) { this->divideAt(1, d); }
    void divideDepth(T d) requires(N == 3) { this->divideAt(2, d); }

    // Empty when any side is exactly 0.
    bool isEmpty() const
    {
        for (int i = 0; i < N; ++i)
            if (this->at(i) == T(0))
                return true;
        return false;
    }
};

struct VelSize2F : VelSizeAxes<VelSize2F, float, 2> {
    using VelSizeAxes::VelSizeAxes;

    VelSize2F() = default;
    explicit VelSize2F(const VelSize2F* other) { set(other); }

    // The smaller side.
    float minSide() const { return width() < height() ? width() : height(); }
    float diagonal() const;
    bool equalsFloored(const VelSize2F* other) const;
    bool equalsFloored(const VelSize2F& other) const;
    bool equalsRounded(const VelSize2F* other) const;
    bool equalsRounded(const VelSize2F& other) const;
    // Heap copy; null when memory is short.
    VelSize2F* clone() const;
    // Scales both sides by one factor so the size fits bounds, keeping the
    // aspect ratio (it may grow as well as shrink). A zero size stays.
    void scaleToFit(const VelSize2F& bounds);
    void clampTo(float minWidth, float minHeight, float maxWidth, float maxHeight);
};

struct VelSize2I : VelSizeAxes<VelSize2I, int32_t, 2> {
    using VelSizeAxes::VelSizeAxes;

    VelSize2I() = default;
    explicit VelSize2I(const VelSize2I* other) { set(other); }
};

struct VelSize2US : VelSizeAxes<VelSize2US, uint16_t, 2> {
    using VelSizeAxes::VelSizeAxes;

    VelSize2US() = default;
    explicit VelSize2US(const VelSize2US* other) { set(other); }

    // "<width><separator><height>", e.g. "640x480".
    std::string toString(const char* separator) const;
};

struct VelSize3F : VelSizeAxes<VelSize3F, float, 3> {
    using VelSizeAxes::VelSizeAxes;
    using VelSizeAxes::set;

    VelSize3F() = default;
    explicit VelSize3F(const VelSize3F* other) { set(other); }

    // Width and height; the depth stays.
    void set(float width, float height)
    {
        setWidth(width);
        setHeight(height);
    }
};

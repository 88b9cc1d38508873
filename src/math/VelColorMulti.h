// Indexed multi-colours: a colour of their own plus an owned array of
// sub-colours addressed by 0..254 (255 is the colour itself). Colour
// updaters and draw styles use them to animate or hold per-state colours.
// VelColorMulti4F keeps full copies (clones) of the colours it is given,
// VelColorMulti1F plain greys.
#pragma once

#include <cstdint>
#include <new>

#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"

// The sub-colour array and the operations both multi-colours share. D is
// the concrete multi-colour, Own its plain colour class.
template <typename D, typename Own>
class VelColorMulti : public Own {
public:
    VelColorMulti() = default;
    // count empty slots.
    explicit VelColorMulti(uint8_t count) { initColors(count); }
    // The source's own colour and a copy of each of its sub-colours; null
    // gives white without sub-colours.
    explicit VelColorMulti(const Own* source)
    {
        if (source)
            copyAllFrom(*source);
    }
    VelColorMulti(const VelColorMulti& other) : Own() { copyAllFrom(other); }
    VelColorMulti& operator=(const VelColorMulti& other)
    {
        if (this != &other) {
            clearColors();
            copyAllFrom(other);
        }
        return *this;
    }
    ~VelColorMulti() override { clearColors(); }

    // 255: the colour itself; else the stored sub-colour (possibly null),
    // null beyond the count.
    Own* colorAt(uint8_t index) override
    {
        if (index == 255)
            return this;
        return colors_ && index < count_ ? colors_[index] : nullptr;
    }
    using Own::colorAt;
    // Deletes the sub-colour at index; 255 and indices beyond do nothing.
    void clearColorAt(uint8_t index) override
    {
        if (colors_ && index < count_) {
            delete colors_[index];
            colors_[index] = nullptr;
        }
    }
    // 255 sets the own colour from color. Otherwise a copy of color goes to
    // the slot (growing the array when needed); null deletes the slot's colour.
    void setColorAt(uint8_t index, const Own* color) override
    {
        if (index == 255) {
            Own::set(color);
            return;
        }
        if (!color) {
            clearColorAt(index);
            return;
        }
        Own* copy = D::copyOf(color);
        if (!copy)
            return;
        if (index >= count_ && resizeColors(uint8_t(index + 1)) != 0) {
            delete copy;
            return;
        }
        delete colors_[index];
        colors_[index] = copy;
    }
    using Own::setColorAt;
    // The own colour from other's, then each sub-colour below the own count
    // replaced by a copy of other's (deleted where other has none). Null
    // deletes every sub-colour and keeps the count.
    void set(const Own* other) override
    {
        if (other == this)
            return;
        if (!other) {
            for (uint8_t i = 0; i < count_; ++i)
                clearColorAt(i);
            return;
        }
        Own::set(other->colorAt(255));
        // Copies first: other may be one of the sub-colours about to go.
        Own** copies = count_ ? new (std::nothrow) Own*[count_] : nullptr;
        if (!copies)
            return;
        for (uint8_t i = 0; i < count_; ++i)
            copies[i] = D::copyOf(other->colorAt(i));
        for (uint8_t i = 0; i < count_; ++i) {
            delete colors_[i];
            colors_[i] = copies[i];
        }
        delete[] copies;
    }
    using Own::set;
    uint8_t colorCount() const override { return count_; }
    bool isMulti() const override { return true; }

    // Moves the first min(old, new) sub-colours into a new array of count
    // slots, deleting the rest; 0, or -1 (unchanged) when memory is short.
    int resizeColors(uint8_t count)
    {
        if (count == 0) {
            clearColors();
            return 0;
        }
        Own** fresh = new (std::nothrow) Own*[count];
        if (!fresh)
            return -1;
        for (uint8_t i = 0; i < count; ++i)
            fresh[i] = i < count_ ? colors_[i] : nullptr;
        for (uint8_t i = count; i < count_; ++i)
            delete colors_[i];
        delete[] colors_;
        colors_ = fresh;
        count_ = count;
        return 0;
    }
    // count empty slots, replacing any sub-colours.
    void initColors(uint8_t count)
    {
        clearColors();
        if (count)
            resizeColors(count);
    }
    // 1 when the count is already that, 2 after clearing for 0, else the
    // result of resizeColors.
    int8_t setColorCount(uint8_t count)
    {
        if (count == count_)
            return 1;
        if (count == 0) {
            clearColors();
            return 2;
        }
        return int8_t(resizeColors(count));
    }
    void clearColors()
    {
        for (uint8_t i = 0; i < count_; ++i)
            delete colors_[i];
        delete[] colors_;
        colors_ = nullptr;
        count_ = 0;
    }

protected:
    // A copy with the same count and copies of every sub-colour; null when
    // memory is short.
    D* cloneMulti() const
    {
        D* copy = new (std::nothrow) D(static_cast<const D&>(*this));
        if (copy && copy->count_ != count_) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    // The sub-colour at index, created white when missing; null when the
    // array cannot grow.
    Own* subColor(uint8_t index)
    {
        if (index >= count_ && resizeColors(uint8_t(index + 1)) != 0)
            return nullptr;
        if (!colors_[index])
            colors_[index] = new (std::nothrow) Own();
        return colors_[index];
    }

    Own** colors_ = nullptr;
    uint8_t count_ = 0;

private:
    void copyAllFrom(const Own& source)
    {
        Own::set(source.colorAt(255));
        const uint8_t count = source.colorCount();
        if (count == 0 || resizeColors(count) != 0)
            return;
        for (uint8_t i = 0; i < count; ++i)
            colors_[i] = D::copyOf(source.colorAt(i));
    }
};

class VelColorMulti4F : public VelColorMulti<VelColorMulti4F, VelColor4F> {
public:
    using VelColorMulti::VelColorMulti;

    VelColorMulti4F() = default;

    VelColorMulti4F* clone() const override { return cloneMulti(); }
    using VelColorMulti::setColorAt;
    // 255 sets the own colour; otherwise the sub-colour is set, created
    // when missing.
    void setColorAt(uint8_t index, float r, float g, float b, float a) override;
    // As setColorAt; a new sub-colour starts as (1, 1, 1, alpha).
    void setAlphaAt(uint8_t index, float alpha);
    // As setColorAt; a new sub-colour starts as (grey, grey, grey, 1).
    void setGreyAt(uint8_t index, float grey);

    // The largest maxAbsComponent over the existing sub-colours (0 when
    // there are none; the own colour is not included).
    float maxAbsComponentOfColors() const;
    // The own alpha and that of every existing sub-colour.
    void setAlphaAll(float alpha);

    // A clone, so a multi sub-colour keeps its own sub-colours.
    static VelColor4F* copyOf(const VelColor4F* color) { return color ? color->clone() : nullptr; }
};

class VelColorMulti1F : public VelColorMulti<VelColorMulti1F, VelColor1F> {
public:
    using VelColorMulti::VelColorMulti;

    VelColorMulti1F() = default;

    VelColorMulti1F* clone() const override { return cloneMulti(); }
    // 255 sets the own value; otherwise the sub-colour is set, created
    // when missing.
    void setValueAt(uint8_t index, float value);

    // Always a plain grey.
    static VelColor1F* copyOf(const VelColor1F* color)
    {
        return color ? new (std::nothrow) VelColor1F(color->value()) : nullptr;
    }
};

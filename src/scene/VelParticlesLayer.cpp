/*
 * Holds the time-keyed color, size and texture-frame tracks of a particle layer, and looks up
 * their values at a particle's age. VelParticlesKeyList stores a list of key times with a fixed
 * number of values per key. It can resize, respace, insert or remove keys, and bracket finds the
 * two keys around an age for interpolation. The layer wraps one list per track, takes the lifetime
 * from its owner pool, and applies color and depth state through GL.
 */
#include "scene/VelParticlesLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "math/VelColor4F.h"
#include "math/VelColorValue.h"
#include "scene/VelParticlesPool.h"

namespace {

template <typename T>
std::unique_ptr<T[]> newArray(size_t n)
{
    // A count of 0 gives null without allocating, so callers treat a null array as failure only
    // when the count is non-zero.
    return std::unique_ptr<T[]>(n ? new (std::nothrow) T[n] : nullptr);
}

bool validComponents(int8_t c)
{
    return c == 1 || c == 3 || c == 4;
}

}  // namespace

template <typename T>
void VelParticlesKeyList<T>::clear()
{
    values_.reset();
    times_.reset();
    count_ = 0;
}

template <typename T>
int8_t VelParticlesKeyList<T>::setCount(uint16_t n, int stride, T fill, float lifeTime, Spacing spacing)
{
    // An unchanged count returns 1 and keeps the existing values and times.
    if (n == count_)
        return 1;
    clear();
    if (n == 0)
        return 0;
    // A negative stride counts as 0 values per key; only the times are kept.
    const size_t valueCount = size_t(n) * size_t(std::max(stride, 0));
    values_ = newArray<T>(valueCount);
    times_ = newArray<float>(n);
    if ((valueCount && !values_) || !times_) {
        clear();
        return -1;
    }
    std::fill_n(values_.get(), valueCount, fill);
    count_ = n;
    return respace(lifeTime, spacing);
}

template <typename T>
int8_t VelParticlesKeyList<T>::respace(float lifeTime, Spacing spacing)
{
    if (count_ == 0)
        return 0;
    if (!times_)
        return -1;
    times_[0] = 0.0f;
    // With 5 keys and a lifetime of 2, the step is 0.5, giving times 0, 0.5, 1, 1.5, 2. The last
    // key is then set exactly to the lifetime so rounding cannot leave it short.
    if (spacing == SpacingToEnd) {
        const float step = count_ > 1 ? lifeTime / float(count_ - 1) : 0.0f;
        for (uint16_t i = 1; i < count_; ++i)
            times_[i] = times_[i - 1] + step;
        if (count_ > 1)
            times_[count_ - 1] = lifeTime;
    } else {
        // Each key gets an equal share ending before the lifetime: 4 keys over 2 give 0, 0.5, 1,
        // 1.5.
        const float step = lifeTime / float(count_);
        for (uint16_t i = 1; i < count_; ++i)
            times_[i] = times_[i - 1] + step;
    }
    return 0;
}

template <typename T>
int8_t VelParticlesKeyList<T>::setTime(uint16_t i, float t, float lifeTime)
{
    // Written so that NaN is refused too.
    if (i >= count_ || !(t >= 0.0f && t <= lifeTime))
        return -1;
    // Key order is not checked here, so a time can be placed out of order relative to its
    // neighbours.
    times_[i] = t;
    return 0;
}

template <typename T>
int32_t VelParticlesKeyList<T>::find(float t) const
{
    // The result is -1 for an empty list and -2 when no key has exactly this time.
    if (count_ == 0)
        return -1;
    for (uint16_t i = 0; i < count_; ++i)
        if (times_[i] == t)
            return i;
    return -2;
}

template <typename T>
int32_t VelParticlesKeyList<T>::findBelow(float t) const
{
    int32_t found = -1;
    // The last index whose time is below t, or -1 if there is none.
    for (uint16_t i = 0; i < count_; ++i)
        if (times_[i] < t)
            found = i;
    return found;
}

template <typename T>
int32_t VelParticlesKeyList<T>::findAbove(float t) const
{
    for (uint16_t i = 0; i < count_; ++i)
        if (times_[i] > t)
            return i;
    return -1;
}

template <typename T>
int8_t VelParticlesKeyList<T>::insert(float t, int stride, T fill, float lifeTime, Spacing spacing)
{
    // A key already at exactly this time is left as it is, and 1 is returned.
    if (find(t) >= 0)
        return 1;
    if (count_ == 0) {
        if (setCount(1, stride, fill, lifeTime, spacing) < 0)
            return -1;
        setTime(0, t, lifeTime);
        return 0;
    }
    if (count_ == UINT16_MAX)
        return -1;
    // With times 0, 1 and 2, inserting 1.5 gives findBelow = 1, so the new key goes at index 2.
    const uint16_t at = uint16_t(findBelow(t) + 1);
    const size_t s = size_t(std::max(stride, 0));
    auto values = newArray<T>((count_ + 1) * s);
    auto times = newArray<float>(count_ + 1);
    // If either allocation fails, the whole list is cleared, not only this insertion refused.
    if ((s && !values) || !times) {
        clear();
        return -1;
    }
    for (uint16_t i = 0, j = 0; i <= count_; ++i) {
        if (i == at) {
            std::fill_n(values.get() + i * s, s, fill);
            times[i] = t;
            continue;
        }
        std::copy_n(values_.get() + j * s, s, values.get() + i * s);
        times[i] = times_[j];
        ++j;
    }
    values_ = std::move(values);
    times_ = std::move(times);
    ++count_;
    return 0;
}

template <typename T>
int8_t VelParticlesKeyList<T>::remove(uint16_t i, int stride)
{
    if (i >= count_)
        return -1;
    // Removing the only key empties the list and returns -2, which is not 0.
    if (count_ == 1) {
        clear();
        return -2;
    }
    const size_t s = size_t(std::max(stride, 0));
    auto values = newArray<T>((count_ - 1) * s);
    auto times = newArray<float>(count_ - 1);
    if ((s && !values) || !times) {
        clear();
        return -3;
    }
    for (uint16_t k = 0, j = 0; k < count_; ++k) {
        if (k == i)
            continue;
        std::copy_n(values_.get() + k * s, s, values.get() + j * s);
        times[j] = times_[k];
        ++j;
    }
    values_ = std::move(values);
    times_ = std::move(times);
    --count_;
    return 0;
}

template <typename T>
void VelParticlesKeyList<T>::removeAfter(float t, int stride)
{
    // Walking backwards keeps the indices still to be checked valid after remove shifts later keys
    // down.
    for (int32_t i = int32_t(count_) - 1; i >= 0; --i)
        if (times_[i] > t)
            remove(uint16_t(i), stride);
}

template <typename T>
bool VelParticlesKeyList<T>::bracket(float age, uint16_t* lower, uint16_t* upper, float* weight) const
{
    if (count_ == 0)
        return false;
    *lower = *upper = 0;
    *weight = 0.0f;
    // A single key, or an age at or before the first key, gives lower = upper = 0 and a weight of
    // 0.
    if (count_ == 1 || age <= times_[0])
        return true;
    const uint16_t last = uint16_t(count_ - 1);
    for (uint16_t i = 0; i < last; ++i) {
        // With times 0, 1 and 3 at age 2, lower is 1, upper is 2 and the weight is (2 - 1) / (3 -
        // 1) = 0.5.
        if (times_[i] <= age && age < times_[i + 1]) {
            *lower = i;
            *upper = uint16_t(i + 1);
            if (age != times_[i])
                *weight = (age - times_[i]) / (times_[i + 1] - times_[i]);
            return true;
        }
    }
    // Past the last key, or times that are not ascending.
    *lower = *upper = last;
    return true;
}

// Explicit instantiation for the float value type used by the color and size tracks and the
// uint16_t used by texture frames.
template class VelParticlesKeyList<float>;
template class VelParticlesKeyList<uint16_t>;

float VelParticlesLayer::lifeTime() const
{
    return owner_ ? owner_->lifeTime() : 0.0f;
}

const char* VelParticlesLayer::blendingName() const
{
    // Values other than 2 and 4 all report additive.
    switch (blending_) {
    case 2:
        return "alpha";
    case 4:
        return "multiply";
    default:
        return "additive";
    }
}

const char* VelParticlesLayer::colorKeysName() const
{
    switch (colorComponents_) {
    case 1:
        return hasAlphaKeys() ? "color_keys_alpha" : "color_keys_gray";
    case 3:
        return "color_keys_rgb";
    default:
        return "color_keys_rgba";
    }
}

void VelParticlesLayer::setColorComponents(int8_t c)
{
    if (c == colorComponents_ && !validComponents(c))
        return;
    // Stored values depend on the component count, so the color keys are dropped whenever the
    // count is set.
    color_.clear();
    colorComponents_ = c;
}

int8_t VelParticlesLayer::setColorKeyCount(uint16_t n)
{
    const int stride = colorComponents_ > 0 ? colorComponents_ : 0;
    // New color keys are filled with 1.0 in every component and spread from 0 to the lifetime.
    return color_.setCount(n, stride, 1.0f, lifeTime(), VelParticlesKeyList<float>::SpacingToEnd);
}

int8_t VelParticlesLayer::setColorKeyValue(uint16_t i, const float* values)
{
    if (i >= color_.count() || !values || colorComponents_ <= 0 || !color_.values())
        return -1;
    // Copies exactly colorComponents_ floats into key i, so values must hold at least that many.
    std::copy_n(values, colorComponents_, color_.values() + size_t(i) * size_t(colorComponents_));
    return 0;
}

const float* VelParticlesLayer::colorKeyValue(uint16_t i) const
{
    if (i >= color_.count() || colorComponents_ <= 0 || !color_.values())
        return nullptr;
    return color_.values() + size_t(i) * size_t(colorComponents_);
}

int8_t VelParticlesLayer::setColorKeyTime(uint16_t i, float t)
{
    return color_.setTime(i, t, lifeTime());
}

int8_t VelParticlesLayer::insertColorKey(float t)
{
    const int stride = colorComponents_ > 0 ? colorComponents_ : 0;
    return color_.insert(t, stride, 1.0f, lifeTime(), VelParticlesKeyList<float>::SpacingToEnd);
}

int8_t VelParticlesLayer::setSizeKeyCount(uint16_t n)
{
    return size_.setCount(n, 1, 1.0f, lifeTime(), VelParticlesKeyList<float>::SpacingToEnd);
}

int8_t VelParticlesLayer::setSizeKeyValue(uint16_t i, float value)
{
    if (i >= size_.count())
        return -1;
    size_.values()[i] = value;
    return 0;
}

int8_t VelParticlesLayer::setSizeKeyTime(uint16_t i, float t)
{
    return size_.setTime(i, t, lifeTime());
}

int8_t VelParticlesLayer::insertSizeKey(float t)
{
    return size_.insert(t, 1, 1.0f, lifeTime(), VelParticlesKeyList<float>::SpacingToEnd);
}

int8_t VelParticlesLayer::setTextureKeyCount(uint16_t n)
{
    const int8_t r = texture_.setCount(n, 1, 0, lifeTime(), VelParticlesKeyList<uint16_t>::SpacingShares);
    // Every failure from the list is reported as -3, while 1 for an unchanged count passes
    // through.
    return r < 0 ? -3 : r;
}

int8_t VelParticlesLayer::setTextureKeyValue(uint16_t i, uint16_t frame)
{
    if (i >= texture_.count())
        return -1;
    texture_.values()[i] = frame;
    return 0;
}

int8_t VelParticlesLayer::setTextureKeyTime(uint16_t i, float t)
{
    return texture_.setTime(i, t, lifeTime());
}

int8_t VelParticlesLayer::insertTextureKey(float t)
{
    return texture_.insert(t, 1, 0, lifeTime(), VelParticlesKeyList<uint16_t>::SpacingShares);
}

int8_t VelParticlesLayer::respaceKeys()
{
    const float l = lifeTime();
    // Each track has its own failure code. Tracks already respaced before a failure keep their new
    // times.
    if (color_.respace(l, VelParticlesKeyList<float>::SpacingToEnd) < 0)
        return -2;
    if (size_.respace(l, VelParticlesKeyList<float>::SpacingToEnd) < 0)
        return -3;
    if (texture_.respace(l, VelParticlesKeyList<uint16_t>::SpacingShares) < 0)
        return -4;
    return 0;
}

void VelParticlesLayer::removeKeysAfter(float t)
{
    size_.removeAfter(t, 1);
    texture_.removeAfter(t, 1);
    // The color stride must match the component count used to store the keys, or the copies would
    // misalign.
    color_.removeAfter(t, colorComponents_ > 0 ? colorComponents_ : 0);
}

void VelParticlesLayer::colorAt(float age, float* rgba) const
{
    uint16_t lo = 0, hi = 0;
    float w = 0.0f;
    // An invalid component count, or no color values or keys, gives opaque white.
    if (!validComponents(colorComponents_) || !color_.values() || !color_.bracket(age, &lo, &hi, &w)) {
        VelColor4F::writeComponents(rgba, 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    const int c = colorComponents_;
    const float* a = color_.values() + size_t(lo) * size_t(c);
    const float* b = color_.values() + size_t(hi) * size_t(c);
    float mixed[4];
    // For a component of 0.2 at lo and 0.6 at hi with a weight of 0.25, the result is 0.2 + 0.4 *
    // 0.25 = 0.3.
    for (int k = 0; k < c; ++k)
        mixed[k] = a[k] + (b[k] - a[k]) * w;
    VelColor4F::copyComponents(rgba, mixed, c, hasAlphaKeys());
}

void VelParticlesLayer::colorAt(float age, VelColor4F* out) const
{
    if (!out)
        return;
    float rgba[4];
    colorAt(age, rgba);
    out->set(rgba[0], rgba[1], rgba[2], rgba[3]);
}

float VelParticlesLayer::sizeAt(float age) const
{
    uint16_t lo = 0, hi = 0;
    float w = 0.0f;
    // With no size keys, the size is 1.
    if (!size_.bracket(age, &lo, &hi, &w))
        return 1.0f;
    const float a = size_.values()[lo];
    return a + (size_.values()[hi] - a) * w;
}

int32_t VelParticlesLayer::textureFrameAt(float age) const
{
    uint16_t lo = 0, hi = 0;
    float w = 0.0f;
    if (!texture_.bracket(age, &lo, &hi, &w))
        return -1;
    // Frames step rather than blend: the weight is ignored and the lower key's frame holds until
    // the next key. The result is -1 with no keys.
    return texture_.values()[lo];
}

void VelParticlesLayer::applyFirstColor() const
{
    // An invalid component count passes null, and setGLColor decides the color it applies in that
    // case.
    setGLColor(validComponents(colorComponents_) ? colorKeyValue(0) : nullptr, colorComponents_,
               hasAlphaKeys());
}

void VelParticlesLayer::applyDepthState() const
{
    if (depthTest())
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // The depth mask is set separately from the test, so a layer can test depth without writing
    // it, or the reverse.
    glDepthMask(depthMask() ? GL_TRUE : GL_FALSE);
}

/*
 * Computes each key-frame updater's value from its controller: update(dt) moves the position and
 * reports a result, and the current and next keys then yield the new value. Float values go
 * through advanceFloats, which copies a key, interpolates linearly or evaluates a cubic Bezier;
 * integer and byte values go through advanceStep, which copies only the current key's first value.
 * A Rules record picks, per updater, the component count and the deviations from the common
 * scheme. Each updater reads its value into floats, lets the scheme overwrite what the keys hold
 * and writes the result back, so components a key lacks keep their old numbers.
 */
#include "anim/VelKeyFrameUpdaters.h"

#include <cmath>

#include "anim/VelCubicBezier.h"

namespace {

// How a member departs from the common scheme.
struct Rules {
    int n;                 // float components of the value
    bool takeOnStart;      // the started code takes the current key directly
    bool roundedLinear;    // linear keys in four rounded operations (one component)
};

// A null key counts as not float, so every caller below gets its null check from here.
bool isFloatKey(const VelFrameAnimKey* key)
{
    return key && key->keyType() == VelFrameAnimKey::TypeFloat;
}

// The components the key holds, without interpolation.
void copyKey(const VelFrameAnimKey* key, float* out, int n)
{
    if (!isFloatKey(key))
        return;
    // Copies the smaller of the key's count and n; for example, a 3-number key on a 4-component
    // colour sets red, green and blue and leaves alpha.
    const int count = key->count() < n ? key->count() : n;
    for (int c = 0; c < count; ++c)
        out[c] = key->floatAt(static_cast<uint16_t>(c));
}

void interpolateLinear(const VelFrameAnimController* controller, const VelFrameAnimKey* a,
                       const VelFrameAnimKey* b, float* out, const Rules& rules)
{
    // A negative key time is treated as 0, which takes the branch for keys of no duration.
    const float time = a->time() > 0.0f ? a->time() : 0.0f;
    const float timeInKey = controller->timeInKey();
    const bool backward = controller->isBackward() != 0;
    for (int c = 0; c < rules.n && c < a->count(); ++c) {
        const auto i = static_cast<uint16_t>(c);
        const float va = a->floatAt(i);
        // When the next key is shorter, that component stays at a's value instead of reading past
        // b.
        const float vb = i < b->count() ? b->floatAt(i) : va;
        if (time <= 0.0f) {
            // A key of time 0 stands at its end forward, at its start backward.
            out[c] = backward ? va : vb;
        } else if (rules.roundedLinear) {
            // Subtract, multiply, divide and add each round on their own; for example, va 0, vb
            // 10, timeInKey 0.25 and time 1 give 2.5.
            out[c] = ((vb - va) * timeInKey) / time + va;
        } else {
            const float diff = vb - va;
            // The ratio is rounded first, then fma multiplies and adds with one rounding, so
            // results can differ in the last bit from the rounded path.
            out[c] = std::fma(diff, timeInKey / time, va);
        }
    }
}

// A control or end block counts only when the key holds it whole.
const float* block(const VelFrameAnimKey* key, int index, int n)
{
    // Block index covers numbers index*n to index*n+n-1; with n 3, block 2 needs at least 9
    // numbers and starts at element 6, and a shorter key gives null.
    return key->count() >= (index + 1) * n ? key->floatValuePtr(static_cast<uint16_t>(index * n)) : nullptr;
}

void interpolateBezier(const VelFrameAnimController* controller, const VelFrameAnimKey* a,
                       const VelFrameAnimKey* b, float* out, int n)
{
    // Only the first block of a is bounded here: a 2-number key on a 3-component point
    // interpolates 2 components.
    const int held = a->count() < n ? a->count() : n;
    if (held < 1)
        return;
    // The curve runs from a's value through a's outgoing control and b's incoming control to b's
    // value, at the controller's progress.
    evaluateCubicBezier(held, a->floatValuePtr(0), block(a, 2, n), block(b, 1, n), block(b, 0, n), out,
                        controller->progress());
}

// The common scheme for float keys; out holds the current value and
// receives the new one.
int32_t advanceFloats(VelFrameAnimController* controller, float dt, float* out, const Rules& rules)
{
    if (!controller)
        return 0;
    const int8_t r = controller->update(dt);
    // A result of 0 or below is passed on with the value left untouched.
    if (r <= 0)
        return r;
    const VelFrameAnimKey* a = controller->currentKey();
    if (!isFloatKey(a))
        return r;
    // On finish, and on start for updaters that ask for it, the value becomes the current key's
    // own numbers without interpolation.
    if (r == VelFrameAnimController::ResultFinished ||
        (rules.takeOnStart && r == VelFrameAnimController::ResultStarted)) {
        copyKey(a, out, rules.n);
        return r;
    }
    const VelFrameAnimKey* b = controller->nextKey();
    switch (a->interpolation()) {
    case VelFrameAnimKey::InterpolationStep:
        // A step key changes the value only on a result other than running; while running, 0 is
        // returned and the value stays as it is.
        if (r == VelFrameAnimController::ResultRunning)
            return 0;
        copyKey(a, out, rules.n);
        break;
    case VelFrameAnimKey::InterpolationLinear:
        // If the next key is missing or not float, the value stays as it is, but the result is
        // still returned.
        if (isFloatKey(b))
            interpolateLinear(controller, a, b, out, rules);
        break;
    case VelFrameAnimKey::InterpolationBezier:
        if (isFloatKey(b))
            interpolateBezier(controller, a, b, out, rules.n);
        break;
    default:
        break;
    }
    return r;
}

template <typename T>
void stepFromKey(const VelFrameAnimKey* key, T* value, uint8_t keyType, T (VelFrameAnimKey::*first)() const)
{
    // An empty key, or a key of another type, leaves the value unchanged.
    if (key && key->keyType() == keyType && key->count() > 0)
        *value = (key->*first)();
}

// Integer and byte keys: the current key's first value at every change.
template <typename T>
int32_t advanceStep(VelFrameAnimController* controller, float dt, T* value, uint8_t keyType,
                    T (VelFrameAnimKey::*first)() const)
{
    if (!controller)
        return 0;
    const int8_t r = controller->update(dt);
    if (r <= 0)
        return r;
    // Between key changes nothing is copied and 0 is returned, whatever the key's interpolation.
    if (r == VelFrameAnimController::ResultRunning)
        return 0;
    stepFromKey(controller->currentKey(), value, keyType, first);
    return r;
}

// Only the 1F and 2F points take the key on start, and only the 1F point uses the rounded linear
// form.
constexpr Rules kColor1F{1, false, false};
constexpr Rules kColor3F{3, false, false};
constexpr Rules kColor4F{4, false, false};
constexpr Rules kPoint1F{1, true, true};
constexpr Rules kPoint2F{2, true, false};
constexpr Rules kPoint3F{3, false, false};

void readColor(const VelColor3F& c, float* v)
{
    v[0] = c.red();
    v[1] = c.green();
    v[2] = c.blue();
}

void readColor(const VelColor4F& c, float* v)
{
    v[0] = c.red();
    v[1] = c.green();
    v[2] = c.blue();
    v[3] = c.alpha();
}

}  // namespace

int32_t VelColor1FFrameAnimUpdater::advance(float dt)
{
    return advanceFloats(controller(), dt, &value_, kColor1F);
}

void VelColor1FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    // After rewinding, the value is set from the current key and sent to the targets at once,
    // instead of waiting for the next advance.
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelColor1FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller())
        copyKey(controller()->keyAt(keyIndex), &value_, 1);
}

int32_t VelColor3FFrameAnimUpdater::advance(float dt)
{
    float v[3];
    // The current colour is read first so that channels the key lacks keep their values.
    readColor(value_, v);
    const int32_t r = advanceFloats(controller(), dt, v, kColor3F);
    value_.setRGB(v[0], v[1], v[2]);
    return r;
}

void VelColor3FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelColor3FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (!controller())
        return;
    float v[3];
    // Reading the colour first keeps the channels a short key does not cover.
    readColor(value_, v);
    copyKey(controller()->keyAt(keyIndex), v, 3);
    value_.setRGB(v[0], v[1], v[2]);
}

int32_t VelColor4FFrameAnimUpdater::advance(float dt)
{
    if (!controller())
        return AdvanceRunning;
    float v[4];
    // The alpha channel is read too, so a 3-number key leaves it as it was.
    readColor(value_, v);
    const int32_t r = advanceFloats(controller(), dt, v, kColor4F);
    value_.setRGBA(v[0], v[1], v[2], v[3]);
    return r;
}

void VelColor4FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelColor4FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (!controller())
        return;
    float v[4];
    readColor(value_, v);
    copyKey(controller()->keyAt(keyIndex), v, 4);
    value_.setRGBA(v[0], v[1], v[2], v[3]);
}

int32_t VelPoint1FFrameAnimUpdater::advance(float dt)
{
    return advanceFloats(controller(), dt, &value_, kPoint1F);
}

void VelPoint1FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelPoint1FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller())
        copyKey(controller()->keyAt(keyIndex), &value_, 1);
}

int32_t VelPoint2FFrameAnimUpdater::advance(float dt)
{
    float v[2] = {value_.x(), value_.y()};
    const int32_t r = advanceFloats(controller(), dt, v, kPoint2F);
    value_.set(v[0], v[1]);
    return r;
}

void VelPoint2FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelPoint2FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (!controller())
        return;
    // Both coordinates are read first, so a 1-number key changes only x.
    float v[2] = {value_.x(), value_.y()};
    copyKey(controller()->keyAt(keyIndex), v, 2);
    value_.set(v[0], v[1]);
}

int32_t VelPoint3FFrameAnimUpdater::advance(float dt)
{
    // The scheme writes straight into the point's own three floats, with no copy in between.
    return advanceFloats(controller(), dt, value_.data(), kPoint3F);
}

void VelPoint3FFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelPoint3FFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller())
        copyKey(controller()->keyAt(keyIndex), value_.data(), 3);
}

int32_t VelPoint1IFrameAnimUpdater::advance(float dt)
{
    // Integer points step on firstInt32 and take only int32 keys.
    return advanceStep(controller(), dt, &value_, VelFrameAnimKey::TypeInt32, &VelFrameAnimKey::firstInt32);
}

void VelPoint1IFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelPoint1IFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller())
        stepFromKey(controller()->keyAt(keyIndex), &value_, VelFrameAnimKey::TypeInt32, &VelFrameAnimKey::firstInt32);
}

int32_t VelPoint1UBFrameAnimUpdater::advance(float dt)
{
    // Byte points step on firstUint8 and take only uint8 keys.
    return advanceStep(controller(), dt, &value_, VelFrameAnimKey::TypeUint8, &VelFrameAnimKey::firstUint8);
}

void VelPoint1UBFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller())
        return;
    setValueFromKey(controller()->currentKeyIndex());
    sendValueToTargets();
}

void VelPoint1UBFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller())
        stepFromKey(controller()->keyAt(keyIndex), &value_, VelFrameAnimKey::TypeUint8, &VelFrameAnimKey::firstUint8);
}

/*
 * Evaluates cubic Bezier curves component by component, with the four Bernstein weights computed
 * once for t and reused for every component. The n-component routine resolves null control points
 * before blending, while the 3D form calls it with n = 3 and the 1D form blends directly.
 */
#include "anim/VelCubicBezier.h"

namespace {

struct Weights {
    float w0, w1, w2, w3;
};

Weights weightsAt(float t)
{
    // Example: t = 0.5 gives s = 0.5 and weights 0.125, 0.375, 0.375, 0.125, which sum to 1, so
    // out is an affine mix of the four points.
    const float s = 1.0f - t;
    return {s * s * s, 3.0f * s * s * t, 3.0f * s * t * t, t * t * t};
}

float blend(const Weights& w, float p0, float c1, float c2, float p1)
{
    return w.w0 * p0 + w.w1 * c1 + w.w2 * c2 + w.w3 * p1;
}

}  // namespace

int32_t evaluateCubicBezier(int32_t n, const float* p0, const float* c1, const float* c2, const float* p1,
                            float* out, float t)
{
    if (!p0 || !out || n < 1)
        return -1;
    if (!p1) {
        for (int32_t i = 0; i < n; ++i)
            out[i] = p0[i];
        return 1;
    }
    // With both controls null the weights fall on p0 and p1 only, giving (s^3 + 3s^2 t) p0 + (3s
    // t^2 + t^3) p1.
    if (!c1)
        c1 = p0;
    if (!c2)
        c2 = p1;
    const Weights w = weightsAt(t);
    for (int32_t i = 0; i < n; ++i)
        out[i] = blend(w, p0[i], c1[i], c2[i], p1[i]);
    return 0;
}

int8_t evaluateCubicBezier3D(const float* p0, const float* c1, const float* c2, const float* p1, float* out,
                             float t)
{
    return static_cast<int8_t>(evaluateCubicBezier(3, p0, c1, c2, p1, out, t));
}

float evaluateCubicBezier1D(float p0, float c1, float c2, float p1, float t)
{
    return blend(weightsAt(t), p0, c1, c2, p1);
}

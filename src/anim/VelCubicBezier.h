// The cubic Bezier evaluators that key-frame interpolation and the paths
// share: out = (1-t)^3 p0 + 3(1-t)^2 t c1 + 3(1-t) t^2 c2 + t^3 p1 per
// component, in single precision. A null c1 stands for p0 and a null c2
// for p1; a null p1 copies p0 into out and answers 1.
#pragma once

#include <cstdint>

// n components: 0; 1 for a null p1; -1 (nothing written) for a null p0 or
// out, or n < 1.
int32_t evaluateCubicBezier(int32_t n, const float* p0, const float* c1, const float* c2, const float* p1,
                            float* out, float t);
int8_t evaluateCubicBezier3D(const float* p0, const float* c1, const float* c2, const float* p1, float* out,
                             float t);
float evaluateCubicBezier1D(float p0, float c1, float c2, float p1, float t);

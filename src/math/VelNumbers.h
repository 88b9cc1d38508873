// Small float helpers: interpolation, stepping toward a target and the
// focal length of a field of view.
#pragma once

#include <cstdint>

float multiplyFloat(float a, float b);
float divideFloat(float a, float b);
// a for t <= 0, b for t >= 1, linear in between.
float lerpClamped(float a, float b, float t);
// Moves *value by step toward target without passing it: 1 when it moved,
// 0 when step <= 0, the target is already reached or value is null.
int8_t stepToward(float* value, float target, float step);
// Radians in; the focal length of a 32-unit-wide frame.
float focalLengthFromFov(float angle);

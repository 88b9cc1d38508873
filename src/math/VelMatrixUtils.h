// Position and Euler angles read back from a column-order 4x4 float
// matrix (elements 12 to 14 are the translation).
#pragma once

#include "math/VelPoint.h"

// Null arguments do nothing.
void matrixTranslation(VelPoint3F* out, const float* m);
// Angles in degrees; either output may be null.
void matrixToEuler(VelPoint3F* position, VelPoint3F* angles, const float* m);

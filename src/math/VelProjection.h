// Projection helpers on the current GL matrix: perspective and look-at
// through GLU, bases and orientations from direction vectors, projection
// and unprojection of points, and the inverse of 4x4 double matrices.
// Matrices are 16 doubles in GL column order.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"

void perspectiveGL(double fovY, double aspect, double zNear, double zFar);
void lookAtGL(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
              double centerZ, double upX, double upY, double upZ);
// Multiplies by the matrix whose columns are xAxis, yAxis and zAxis.
void multiplyBasisGL(const VelPoint3F* zAxis, const VelPoint3F* xAxis, const VelPoint3F* yAxis);
// Multiplies by the orientation that looks from eye to target with the
// given up direction, then translates by -eye; a null eye looks from the
// origin and does not translate.
void orientTowardsGL(const VelPoint3F* eye, const VelPoint3F* target, const VelPoint3F* up);
// gluProject and gluUnProject: 1 done, 0 when w is 0. viewport is x, y,
// width, height.
int32_t projectGL(double objX, double objY, double objZ, const double* modelView,
                  const double* projection, const int32_t* viewport, double* winX, double* winY,
                  double* winZ);
int32_t unprojectGL(double winX, double winY, double winZ, const double* modelView,
                    const double* projection, const int32_t* viewport, double* objX,
                    double* objY, double* objZ);
// 1 and the inverse in dst; 0 with dst untouched when src is singular.
// src and dst may be the same array.
int32_t invertMatrix4x4d(const double* src, double* dst);

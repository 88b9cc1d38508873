// Free math functions shared by the value types and the engine.
#pragma once

// A fast, coarse arc tangent of y/x in radians (NaN at the origin).
double fastAtan2(double y, double x);

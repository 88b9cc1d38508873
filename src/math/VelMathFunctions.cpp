#include "math/VelMathFunctions.h"

#include <cmath>

double fastAtan2(double y, double x)
{
    constexpr double quarterPi = 0.7853981633974483;
    constexpr double threeQuarterPi = 2.356194490192345;
    const double a = std::fabs(y);
    const double r = x >= 0.0 ? quarterPi - quarterPi * (x - a) / (x + a)
                              : threeQuarterPi - quarterPi * (a + x) / (a - x);
    return y < 0.0 ? -r : r;
}

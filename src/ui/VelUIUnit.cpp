/*
 * Keeps the UI unit in one file-scope float; computing it without a device stores and returns 0.
 */
#include "ui/VelUIUnit.h"

#include "app/VelDevice.h"

namespace {
float uiUnit = 0.0f;
}  // namespace

float computeUIUnit()
{
    VelDevice* device = VelDevice::instance();
    uiUnit = device ? device->diagonalInPoints() * 0.005f : 0.0f;
    return uiUnit;
}

void setUIUnit(float unit)
{
    uiUnit = unit;
}

float uiUnitValue()
{
    return uiUnit;
}

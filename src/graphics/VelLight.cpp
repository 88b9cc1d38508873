/*
 * Gives the base light its do-nothing behaviour: update only clears the changed bit and answers 1,
 * and every light operation ignores its input and answers null or 0.
 */
#include "graphics/VelLight.h"

#include "math/VelPoint.h"

VelLight::VelLight() = default;

VelLight::~VelLight() = default;

int VelLight::update(VelObject*, double)
{
    clearChanged();
    return 1;
}

VelPoint3F* VelLight::direction()
{
    return nullptr;
}

void VelLight::setDirection(const VelPoint3F*) {}

void VelLight::setDirectionValue(VelPoint3F) {}

VelColor3F* VelLight::color()
{
    return nullptr;
}

void VelLight::setColor(const VelColor3F*) {}

void VelLight::setColorRGB(float, float, float) {}

void VelLight::setAmbient(float) {}

float VelLight::ambient() const
{
    return 0.0f;
}

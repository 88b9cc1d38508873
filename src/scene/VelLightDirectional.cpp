/*
 * A directional light with a direction, which starts along +y, an optional colour and an ambient
 * level. Every setter that changes state calls setChanged, and the constructor marks the light
 * with FlagDirectional. The direction and colour are created on first use.
 */
#include "scene/VelLightDirectional.h"

#include <new>

VelLightDirectional::VelLightDirectional()
    : direction_(new (std::nothrow) VelPoint3F(0.0f, 1.0f, 0.0f))
{
    addFlags(FlagDirectional);
}

VelLightDirectional::~VelLightDirectional() = default;

void VelLightDirectional::setDirection(const VelPoint3F* direction)
{
    if (direction)
        setDirectionValue(*direction);
}

void VelLightDirectional::setDirectionValue(VelPoint3F direction)
{
    // Recreated when missing, since the constructor's nothrow allocation may have left it null.
    if (!direction_)
        direction_.reset(new (std::nothrow) VelPoint3F);
    if (direction_)
        direction_->set(direction);
    setChanged();
}

void VelLightDirectional::setColor(const VelColor3F* colour)
{
    if (colour)
        setColorRGB(colour->red(), colour->green(), colour->blue());
    else
        color_.reset();
    setChanged();
}

void VelLightDirectional::setColorRGB(float red, float green, float blue)
{
    if (!color_)
        color_.reset(new (std::nothrow) VelColor3F);
    if (color_)
        color_->setRGB(red, green, blue);
    setChanged();
}

void VelLightDirectional::setAmbient(float ambient)
{
    // An equal value returns early, so setChanged is not called.
    if (ambient == ambient_)
        return;
    ambient_ = ambient;
    setChanged();
}

/*
 * Adds a stored direction to the pool's force each step; a null direction at setup stores zero.
 */
#include "scene/VelParticlesAffectorDirectional.h"

void VelParticlesAffectorDirectional::apply(VelPoint3F* force)
{
    if (force)
        force->add(direction_);
}

void VelParticlesAffectorDirectional::setDirection(const VelPoint3F* direction)
{
    if (direction)
        direction_ = *direction;
    else
        direction_.setZero();
}

/*
 * Resets both static readings to zero; shutdown has nothing to release.
 */
#include "app/VelFrameClock.h"

void VelFrameClock::init()
{
    seconds_ = 0.0;
    millis_ = 0;
}

void VelFrameClock::shutdown()
{
}

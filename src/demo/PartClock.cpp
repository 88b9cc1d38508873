/*
 * Returns the seconds since the current point of the demo application's time line, or 0.0 when
 * there is none.
 */
#include "demo/PartClock.h"

#include "anim/VelTimeLine.h"
#include "demo/Application.h"

double partTimeSinceCurrentPoint()
{
    auto* application = dynamic_cast<Application*>(VelApplication::shared());
    VelTimeLine* line = application ? application->timeLine() : nullptr;
    return line ? line->timeSinceCurrentPoint() : 0.0;
}

/*
 * Looks up the same time as partTimeSinceCurrentPoint: seconds past the time line's current point,
 * or 0.0 without a demo Application or time line.
 */
#include "demo/PartSupport.h"

#include "anim/VelTimeLine.h"
#include "app/VelApplication.h"
#include "demo/Application.h"

double showTimeSinceCurrentPoint()
{
    auto* application = dynamic_cast<Application*>(VelApplication::shared());
    VelTimeLine* line = application ? application->timeLine() : nullptr;
    return line ? line->timeSinceCurrentPoint() : 0.0;
}

#include "anim/VelPolyline2FCreatorDelegate.h"

// The default accepts every point unchanged by answering 0.
int32_t VelPolyline2FCreatorDelegate::willAddPoint(VelPolyline2FCreator*, float*, float*)
{
    return 0;
}

/*
 * Answers whether the current camera applies one of the two orthographic 2-D projections.
 */
#include "app/VelCameraNode.h"

int8_t VelCameraNode::isCurrent2D()
{
    if (!current_)
        return 0;
    const uint8_t mode = current_->projectionMode();
    return (mode == ProjectionUnit || mode == ProjectionPixel) ? 1 : 0;
}

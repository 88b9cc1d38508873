// What the activities need of the current camera. The scene layer's
// VelCamera implements it and keeps the process-wide current camera here,
// so lower layers read it without depending on the scene layer.
#pragma once

#include <cstdint>

#include "core/VelObject.h"

class VelCameraNode : public VelObject {
public:
    enum ProjectionMode : uint8_t {
        ProjectionNone = 0,
        ProjectionUnit = 1,   // unit-width orthographic
        ProjectionPixel = 2,  // pixel orthographic
        ProjectionPerspective = 3,
    };

    virtual bool isAutoFit() const = 0;
    virtual void fitToDisplay() = 0;
    virtual uint8_t projectionMode() const = 0;
    // Top-origin y to the y of the applied 2-D projection; other modes keep it.
    virtual float convertY(float y) const = 0;

    // The current camera as stored; never creates one.
    static VelCameraNode* currentNode() { return current_; }
    // 1 when a current camera has a 2-D projection applied, else 0.
    static int8_t isCurrent2D();

protected:
    // Raw slot; the camera class applies the retain/release rules around it.
    static void storeCurrentNode(VelCameraNode* camera) { current_ = camera; }

private:
    static inline VelCameraNode* current_ = nullptr;
};

// Vets the points a stroke recorder is about to add: it may move them, and
// a negative answer rejects the point. Not owned by the recorder.
#pragma once

#include <cstdint>

class VelPolyline2FCreator;

class VelPolyline2FCreatorDelegate {
public:
    virtual ~VelPolyline2FCreatorDelegate() = default;
    virtual int32_t willAddPoint(VelPolyline2FCreator* creator, float* x, float* y);
};

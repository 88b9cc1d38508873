// What an application hands a scene while it loads: it may substitute its
// own cameras and objects for those the file describes. A non-null result
// is a replacement that carries the reference the scene takes over; null
// keeps the one passed in.
#pragma once

class VelCamera3D;
class VelObject3D;

class VelScene3DDelegate {
public:
    virtual ~VelScene3DDelegate() = default;
    virtual VelCamera3D* cameraCreated(VelCamera3D* camera) = 0;
    virtual VelObject3D* objectCreated(VelObject3D* object) = 0;
};

// Hooks an application may attach to a 3-D object: called before it is
// updated and before it is drawn. Not owned by the object.
#pragma once

class VelObject3D;

class VelObject3DDelegate {
public:
    virtual ~VelObject3DDelegate() = default;
    virtual void willRender(VelObject3D* object) = 0;
    virtual void willUpdate(VelObject3D* object) = 0;
};

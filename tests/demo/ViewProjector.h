// Window positions of world points through a scene camera as the part sets
// it up, and back: GL window coordinates, y from the bottom.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>

#include "math/VelGLMatrix4x4.h"
#include "math/VelPoint.h"
#include "scene/VelCamera3D.h"

class Projector {
public:
    explicit Projector(VelCamera3D* camera)
    {
        camera->applyProjection();
        glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
        glGetIntegerv(GL_VIEWPORT, viewport_.data());
        if (const VelGLMatrix4x4* view = camera->viewMatrix())
            std::copy(view->data(), view->data() + 16, view_.begin());
    }
    // False behind the eye.
    bool toWindow(const VelPoint3F& world, double* x, double* y) const
    {
        double z = 0;
        return gluProject(world.x(), world.y(), world.z(), view_.data(), projection_.data(), viewport_.data(), x, y, &z) ==
                   GL_TRUE &&
               z > 0.0 && z < 1.0;
    }
    // The world point drawn at the window position with that depth.
    VelPoint3F toWorld(double x, double y, double depth) const
    {
        double wx = 0, wy = 0, wz = 0;
        gluUnProject(x, y, depth, view_.data(), projection_.data(), viewport_.data(), &wx, &wy, &wz);
        VelPoint3F out;
        out.set(float(wx), float(wy), float(wz));
        return out;
    }

private:
    std::array<double, 16> projection_{}, view_{};
    std::array<GLint, 4> viewport_{};
};

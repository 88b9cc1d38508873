/*
 * Converts between screen positions and 3D space using a stored copy of the viewport, modelview
 * and projection. capture fills that copy, and the projection methods return -1 until it has run.
 * pickFaces and pickObject set up a transform inside a SavedModelview scope, capture it, and let
 * the scope restore the modelview. They then test a ray running from the near plane to the far
 * plane against triangles. Screen Y counts down from the top, and windowY turns it into GL's
 * bottom-up Y.
 */
#include "scene/VelPick.h"

#include <GL/gl.h>

#include <memory>

#include "graphics/VelMesh.h"
#include "math/VelFace3F.h"
#include "math/VelProjection.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"

namespace {

// Saves the modelview on the current matrix stack, or locally when no
// stack saves it, so a pick never leaves its transform behind.
class SavedModelview {
public:
    // The modelview matrix mode is set first, so the stack push, glGetDoublev and glLoadMatrixd
    // all act on the modelview.
    SavedModelview()
    {
        glMatrixMode(GL_MODELVIEW);
        if (onStack_)
            VelMatrixStack::pushCurrent();
        else
            glGetDoublev(GL_MODELVIEW_MATRIX, saved_);
    }
    ~SavedModelview()
    {
        glMatrixMode(GL_MODELVIEW);
        if (onStack_)
            VelMatrixStack::popCurrent();
        else
            glLoadMatrixd(saved_);
    }
    SavedModelview(const SavedModelview&) = delete;
    SavedModelview& operator=(const SavedModelview&) = delete;

private:
    // The choice is made once, before the constructor body runs, so the destructor restores the
    // matrix the same way it was saved.
    const bool onStack_ = VelMatrixStack::current() && VelMatrixStack::current()->savesModelview();
    double saved_[16] = {};
};

}  // namespace

void VelPick::capture()
{
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    captured_ = 1;
}

// Mirrors Y using height = 2 * viewport y + viewport height. With viewport y 0 and height 600,
// screen Y 0 becomes 599 and 599 becomes 0.
double VelPick::windowY(float screenY) const
{
    const float height = float(2 * viewport_[1] + viewport_[3]);
    return double(height - screenY - 1.0f);
}

// Unprojects at window depth 1 and scales the result so that its z equals depth. Example: (10, 4,
// -20) with depth 5 gives (-2.5, -1, 5). A z of 0 returns -2 before the division.
int8_t VelPick::unprojectAtDepth(const VelPoint2F* screen, VelPoint3F* out, float depth)
{
    if (!captured_ || !out || !screen)
        return -1;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!unprojectGL(screen->x(), windowY(screen->y()), 1.0, modelview_, projection_, viewport_, &x, &y, &z) ||
        z == 0.0)
        return -2;
    out->set(float(x / z * depth), float(y / z * depth), depth);
    return 0;
}

// Flips Y as height - wy, without the -1 that windowY applies.
int8_t VelPick::project(const VelPoint3F* point, VelPoint3F* outScreen)
{
    if (!captured_ || !point || !outScreen)
        return -1;
    double wx = 0.0, wy = 0.0, wz = 0.0;
    if (!projectGL(point->x(), point->y(), point->z(), modelview_, projection_, viewport_, &wx, &wy, &wz))
        return -2;
    const double height = double(2 * viewport_[1] + viewport_[3]);
    outScreen->set(float(wx), float(height - wy), float(wz));
    return 0;
}

// The origin is the point at window depth 0 and the direction reaches the point at depth 1, so
// origin + direction ends on the far plane. A near-plane failure returns -1 and a far-plane
// failure returns -2.
int8_t VelPick::pickRay(VelPoint3F* origin, VelPoint3F* direction, const VelPoint2F* screen)
{
    if (!captured_ || !origin || !direction || !screen)
        return -1;
    const double wx = screen->x();
    const double wy = windowY(screen->y());
    double nx = 0.0, ny = 0.0, nz = 0.0;
    if (!unprojectGL(wx, wy, 0.0, modelview_, projection_, viewport_, &nx, &ny, &nz))
        return -1;
    double fx = 0.0, fy = 0.0, fz = 0.0;
    if (!unprojectGL(wx, wy, 1.0, modelview_, projection_, viewport_, &fx, &fy, &fz))
        return -2;
    origin->set(float(nx), float(ny), float(nz));
    direction->set(float(fx - double(origin->x())), float(fy - double(origin->y())),
                   float(fz - double(origin->z())));
    return 0;
}

// Applies the translation, then X, Y and Z rotations in degrees, then the scale, on top of the
// current modelview, captures the result and restores. Null entries in faces are skipped; the
// first hit returns 1 and no hit returns 0.
int8_t VelPick::pickFaces(VelFace3F** faces, uint32_t count, const VelPoint3F* translation,
                          const VelPoint3F* rotation, const VelPoint3F* scale, const VelPoint2F* screen)
{
    if (!faces || !screen)
        return -1;
    {
        SavedModelview saved;
        if (translation)
            glTranslatef(translation->x(), translation->y(), translation->z());
        if (rotation) {
            glRotatef(rotation->x(), 1.0f, 0.0f, 0.0f);
            glRotatef(rotation->y(), 0.0f, 1.0f, 0.0f);
            glRotatef(rotation->z(), 0.0f, 0.0f, 1.0f);
        }
        if (scale)
            glScalef(scale->x(), scale->y(), scale->z());
        capture();
    }
    // The ray uses the captured matrices, so it is still valid after the scope above has restored
    // the modelview.
    VelPoint3F origin, direction;
    if (pickRay(&origin, &direction, screen) != 0)
        return -2;
    VelPoint3F end = origin;
    end.add(direction);
    for (uint32_t i = 0; i < count; ++i)
        if (faces[i] && faces[i]->lineHitsTriangle(&origin, &end, nullptr))
            return 1;
    return 0;
}

// Builds one face per triangle, and each face is deleted when its unique_ptr goes out of scope. If
// any face cannot be built, the call returns -4, even when earlier triangles were tested and
// missed.
int8_t VelPick::pickObject(VelObject3D* object, const VelPoint2F* screen)
{
    if (!object || !screen)
        return -1;
    VelMesh* mesh = object->mesh();
    if (!mesh)
        return -2;
    {
        SavedModelview saved;
        // The same code as the update, so the pick sees the object where
        // it is drawn.
        object->updateTransform();
        capture();
    }
    VelPoint3F origin, direction;
    if (pickRay(&origin, &direction, screen) != 0)
        return -3;
    VelPoint3F end = origin;
    end.add(direction);
    const uint32_t count = mesh->triangleCount();
    for (uint32_t i = 0; i < count; ++i) {
        VelFace3F* made = nullptr;
        const int8_t result = mesh->newFace(i, &made);
        std::unique_ptr<VelFace3F> face(made);
        if (result != 0 || !face)
            return -4;
        if (face->lineHitsTriangle(&origin, &end, nullptr))
            return 1;
    }
    return 0;
}

// Does not capture again: the ray comes from the last capture, so the face must be in that
// capture's space. hit is passed to lineHitsTriangle to receive the intersection.
int8_t VelPick::hitPointOnFace(VelFace3F* face, const VelPoint2F* screen, VelPoint3F* hit)
{
    if (!face || !hit || !screen)
        return -1;
    VelPoint3F origin, direction;
    if (pickRay(&origin, &direction, screen) != 0)
        return -2;
    VelPoint3F end = origin;
    end.add(direction);
    return face->lineHitsTriangle(&origin, &end, hit) ? 1 : 0;
}

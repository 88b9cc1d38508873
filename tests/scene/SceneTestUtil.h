// Meshes built by code and the GL fixture of the scene suites: a 64 x 64
// display, a current matrix stack and a perspective camera looking down -z
// from (0, 0, 5), all released again in TearDown.
#pragma once

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>

#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "graphics/VelTextureContainer.h"
#include "scene/VelCamera3D.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"

namespace veltest {

// A square in the z = 0 plane from (-h, -h) to (h, h), facing +z, with
// vertex normals along +z.
inline VelRef<VelMesh> makeQuad(float h = 1.0f, bool normals = true)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(4);
    VelPoint3F* v = mesh->vertices();
    v[0].set(-h, -h, 0);
    v[1].set(h, -h, 0);
    v[2].set(h, h, 0);
    v[3].set(-h, h, 0);
    mesh->allocTriangles(2);
    mesh->triangles()[0].set(0, 1, 2);
    mesh->triangles()[1].set(0, 2, 3);
    if (normals) {
        mesh->allocVertexNormals(4);
        for (uint32_t i = 0; i < 4; ++i)
            mesh->vertexNormals()[i].set(0, 0, 1);
    }
    return mesh;
}

inline std::array<unsigned char, 4> pixelAt(int x, int y)
{
    std::array<unsigned char, 4> p{};
    readPixel(x, y, p.data());
    return p;
}

inline std::array<double, 16> glMatrixNow(GLenum which)
{
    std::array<double, 16> m{};
    glGetDoublev(which, m.data());
    return m;
}

class SceneGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        savedShareMode_ = defaultTextureShareMode;
        VelDevice::instance()->setDisplaySize(kGLWindowSize, kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        camera_ = VelRef<VelCamera3D>::adopt(new VelCamera3D(VelCamera::FlagViewFrustum));
        camera_->setFovY(45);
        camera_->setClipPlanes(1, 100);
        camera_->setPositionXYZ(0, 0, 5);
        VelCamera::setCurrent(camera_.get());
    }
    void TearDown() override
    {
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
        VelCamera::releaseCurrent();
        camera_.reset();
        VelMatrixStack::releaseCurrent();
        defaultTextureShareMode = savedShareMode_;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    void clearFrame()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    VelRef<VelCamera3D> camera_;
    uint8_t savedShareMode_ = 0;
};

}  // namespace veltest

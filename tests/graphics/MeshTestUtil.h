// Meshes built by code for the mesh suites, and a fixture that keeps
// textures off GL and checks nothing is left in the containers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "graphics/VelMesh.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelPoint.h"

namespace veltest {

// Allocates exactly as many vertices as the list holds, then copies the points into them in list
// order, so vertex i is the i-th point given.
inline void setVertices(VelMesh* mesh, std::initializer_list<VelPoint3F> points)
{
    mesh->allocVertices(uint32_t(points.size()));
    uint32_t i = 0;
    for (const VelPoint3F& p : points)
        mesh->vertices()[i++] = p;
}

// Same pattern as setVertices for the triangle array: size taken from the list, entries copied in
// order.
inline void setTriangles(VelMesh* mesh, std::initializer_list<VelPoint3I> triangles)
{
    mesh->allocTriangles(uint32_t(triangles.size()));
    uint32_t i = 0;
    for (const VelPoint3I& t : triangles)
        mesh->triangles()[i++] = t;
}

inline bool samePoint(const VelPoint3F& p, float x, float y, float z)
{
    return p.equals(VelPoint3F(x, y, z));
}

// SetUp saves the global defaultTextureShareMode and switches it to VelShareShareable for the
// test; TearDown puts it back before checking. Meshes are compared with the count taken at SetUp,
// so meshes alive before the test do not fail it, but the texture container must end fully empty.
class MeshSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMode_ = defaultTextureShareMode;
        defaultTextureShareMode = VelShareShareable;
        meshesBefore_ = meshContainer().size();
    }
    void TearDown() override
    {
        defaultTextureShareMode = savedMode_;
        EXPECT_EQ(meshContainer().size(), meshesBefore_) << "a test leaked a mesh";
        EXPECT_TRUE(textureContainer().empty()) << "a test leaked a texture";
    }

    uint8_t savedMode_ = 0;
    size_t meshesBefore_ = 0;
};

}  // namespace veltest

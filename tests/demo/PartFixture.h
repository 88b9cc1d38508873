// What the part suites share: a resource manager whose entries hand out
// objects the test made (so a part finds its scene, meshes and textures
// by index without files), small meshes, and the GL fixture with the
// shared randomizer seeded.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/VelActivity.h"
#include "core/VelRef.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "io/VelResourceEntry.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace parttest {

class FixtureResources : public VelResourceManager {
public:
    FixtureResources()
    {
        std::string list = "{\"resources\": [";
        for (uint32_t i = 0; i < kResourceCount; ++i)
            list += std::string(i ? "," : "") + "{\"file_name\": \"r" + std::to_string(i) + "\", \"type\": \"mesh\"}";
        list += "]}";
        EXPECT_EQ(loadResourceListFromText(list.c_str(), list.size()), 0);
        saved_ = sharedResourceManager;
        sharedResourceManager = this;
    }
    ~FixtureResources() override { sharedResourceManager = saved_; }

    void put(uint32_t index, VelObject* object) { objects_[index].set(object); }
    VelObject* load(uint32_t index, VelResourceEntry* entry, VelScene3DDelegate*) override
    {
        auto it = objects_.find(index);
        VelObject* object = it == objects_.end() ? nullptr : it->second.get();
        entry->setObject(object);
        if (object)
            entry->setPrepared(false);
        return velRetain(object);
    }

private:
    std::map<uint32_t, VelRef<VelObject>> objects_;
    VelResourceManager* saved_ = nullptr;
};

// n vertices, optionally with one texture layer of n coordinates.
inline VelRef<VelMesh> meshOf(uint32_t n, bool uvs)
{
    auto mesh = VelRef<VelMesh>::adopt(new VelMesh);
    mesh->allocVertices(n);
    for (uint32_t i = 0; i < n; ++i)
        mesh->vertices()[i].set(float(i % 2), float(i / 2), 0);
    if (uvs) {
        mesh->allocTextureLayers(1);
        mesh->textureLayer(0)->allocUVs(n);
    }
    return mesh;
}

inline VelObject3D* addObject(VelScene3D* scene, const char* name, VelMesh* mesh, VelObject3D* object = nullptr)
{
    auto o = VelRef<VelObject3D>::adopt(object ? object : new VelObject3D);
    o->setName(name);
    o->setMesh(mesh);
    scene->addObject(o.get());
    return o.get();
}

inline VelCamera3D* addCamera(VelScene3D* scene, const char* name)
{
    auto c = VelRef<VelCamera3D>::adopt(new VelCamera3D);
    c->setName(name);
    c->setFovY(45);
    c->setClipPlanes(0.1f, 100);
    c->setPositionXYZ(0, 0, 5);
    scene->addCamera(c.get());
    return c.get();
}

class PartGLTest : public veltest::SceneGLTest {
protected:
    void SetUp() override
    {
        SceneGLTest::SetUp();
        VelRandomizer::initShared(true, 5);
    }
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        VelRandomizer::releaseShared();
        SceneGLTest::TearDown();
    }
    // Frames as the application runs them: the activity's render.
    void frames(VelActivity* part, int n, double dt)
    {
        for (int i = 0; i < n; ++i)
            part->render(dt);
    }
};

}  // namespace parttest

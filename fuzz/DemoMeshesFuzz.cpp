// The demo's procedural meshes on arbitrary text. Read as a scene (no GL,
// an empty data directory, so named meshes stay unloaded) the input builds a
// tunnel mesh, which is asked for rings and visible ranges at odd depths;
// read as a mesh it becomes the source of a greetings image mesh (row
// table, tearing and restoring) and of a credits point cloud (build and
// update at odd blur distances). Every index drawn must stay inside the
// vertices, and nothing may stay in the containers afterwards.
#include <cjson/cJSON.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>

#include "demo/Credits.h"
#include "demo/CreditsRadialObjectMesh.h"
#include "demo/CrashTunnel.h"
#include "demo/CrashTunnelMesh.h"
#include "demo/Greetings.h"
#include "demo/GreetzImageMesh.h"
#include "demo/SetupReport.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelFilePath.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelRandomizer.h"
#include "scene/VelScene3D.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An empty data directory, whatever the working directory holds, and
// textures that are read but never uploaded.
void prepare()
{
    static const bool done = [] {
        defaultTextureShareMode = VelShareShareable;
        char pattern[] = "/tmp/fuzz_demo_meshes-XXXXXX";
        const std::string root = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/nonexistent/");
        setDataDirectory(root.c_str());
        VelRandomizer::initShared(true, 23071985);
        return true;
    }();
    (void)done;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every index of the drawn range names a vertex.
void checkDrawnRange(VelMesh* mesh)
{
    const uint32_t n = mesh->triangleCount();
    const VelPoint3I* t = mesh->triangles();
    check(n == 0 || t != nullptr);
    for (uint32_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            check(t[i].at(c) >= 0 && uint32_t(t[i].at(c)) < mesh->vertexCount());
}

void tunnel(const cJSON* json)
{
    auto* scene = new VelScene3D;
    if (scene->fromJSON(json) == 0) {
        auto* mesh = new CrashTunnelMesh(scene);
        for (float depth : {-1.0f, 0.0f, 0.25f, 1e9f, kNaN})
            if (const CrashTunnelRing* ring = mesh->ringAt(depth))
                check(ring >= mesh->ring(0) && ring <= mesh->ring(mesh->ringCount() - 1) && ring->filled);
        checkDrawnRange(mesh);
        for (float from : {-10.0f, 0.0f, 10.0f, 1e9f}) {
            mesh->setVisibleRange(from, 34.0f);
            checkDrawnRange(mesh);
        }
        velRelease(mesh);
    }
    velRelease(scene);
}

void meshes(const cJSON* json)
{
    auto* source = new VelMesh;
    if (source->fromJSON(json, nullptr) == 0) {
        auto* image = new GreetzImageMesh;
        image->setSourceMesh(source);
        image->refreshGeometry();
        image->buildRows();
        for (float distortion : {0.3f, 0.0f}) {
            image->setDistortion(distortion);
            image->refreshGeometry();
        }
        velRelease(image);

        auto* cloud = new CreditsRadialObjectMesh(source);
        cloud->build(0.16f, 0.028f);
        VelGLMatrix4x4 identity;
        identity.setIdentity();
        cloud->setShake(0.05f);
        for (float blur : {0.0f, 1.0f, kNaN}) {
            cloud->setBlurDistance(blur);
            cloud->update(&identity);
        }
        checkDrawnRange(cloud);
        velRelease(cloud);
    }
    velRelease(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    cJSON* json = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    if (!json)
        return 0;
    tunnel(json);
    meshes(json);
    cJSON_Delete(json);
    // Messages carry names and counts: forget them, so the run keeps no
    // growing list.
    CrashTunnel::report().clear();
    Credits::report().clear();
    Greetings::report().clear();
    check(meshContainer().empty() && textureContainer().empty());
    return 0;
}

// VELMSH reading on arbitrary text against a texture folder holding one
// tiny TGA. An accepted mesh must meet the invariants and survive every
// derived operation (faces, normals, spheres, layer colouring and
// lighting, texture offsets, a copy, shapes weighted, a morph towards the
// copy), then write and read
// back with the same counts and textures. Nothing may stay in the mesh
// and texture containers afterwards.
#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/VelLight.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshMorphSrcDst.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelShapedMesh.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelColor4F.h"
#include "math/VelFace3F.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelVolumes.h"

namespace {

// The light handed to applyLight keeps its direction as a member, so the returned pointer stays
// valid while the light lives; ambient is a fixed 0.25.
class FuzzLight : public VelLight {
public:
    VelPoint3F* direction() override { return &direction_; }
    float ambient() const override { return 0.25f; }

private:
    VelPoint3F direction_{0.0f, -1.0f, 0.5f};
};

// A folder with t.tga, made once; textures are read but never uploaded.
const std::string& textureDirectory()
{
    // This runs once, and the share mode is set before any texture is read; the returned path ends
    // in a slash, and falls back to /tmp/ if mkdtemp fails.
    static const std::string dir = [] {
        defaultTextureShareMode = VelShareShareable;
        char pattern[] = "/tmp/fuzz_mesh-XXXXXX";
        std::string path = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30};
        if (FILE* f = std::fopen((path + "t.tga").c_str(), "wb")) {
            std::fwrite(tga, 1, sizeof tga, f);
            std::fclose(f);
        }
        return path;
    }();
    return dir;
}

// Aborting turns a broken expectation into a crash the fuzzer records.
void check(bool ok)
{
    if (!ok)
        std::abort();
}

void exercise(VelMesh* mesh)
{
    // Invariants are checked first, since every operation below assumes the accepted mesh is
    // consistent.
    check(mesh->checkInvariants() == 0);
    const uint32_t triangles = mesh->triangleCount();
    // At most 64 faces are built; a face is deleted only when newFace returned 0 and handed one
    // out.
    for (uint32_t i = 0; i < triangles && i < 64; ++i) {
        VelFace3F* face = nullptr;
        if (mesh->newFace(i, &face) == 0) {
            face->normal();
            delete face;
        }
    }
    mesh->computeFaceNormals();
    mesh->boundingSphere(true);
    mesh->collisionSphere(true);
    VelBox3F box;
    mesh->boundingBox(&box);

    FuzzLight light;
    VelGLMatrix4x4 transform;
    transform.setIdentity();
    const VelColor4F tint(0.5f, 0.25f, 1.0f, 0.5f);
    const VelPoint3F direction(0.0f, 0.0f, 1.0f);
    for (uint16_t i = 0; i < mesh->vertexColorLayerCount(); ++i) {
        VelMeshVertexColorsLayer* layer = mesh->vertexColorLayer(i);
        for (uint32_t mode : {0u, 2u, 3u, 4u})
            layer->applyColor(&tint, mode);
        layer->shade(&direction, mesh, VelMeshVertexColorsLayer::ShadeVertexNormals, 0.2f);
        layer->shade(&direction, mesh, VelMeshVertexColorsLayer::ShadeFaceNormals, 0.2f);
        // Light is applied twice, once with an identity matrix and once with none.
        layer->applyLight(&light, mesh, &transform);
        layer->applyLight(&light, mesh, nullptr);
    }
    const VelPoint2F offset(0.5f, 0.25f);
    const float du = 0.125f;
    for (uint16_t i = 0; i < mesh->textureLayerCount(); ++i) {
        // Offsets go through the message interface with a null sender; U and V both get du =
        // 0.125.
        mesh->handleMessage(nullptr, VelMesh::PropertyUVOffset, i, &offset);
        mesh->handleMessage(nullptr, VelMesh::PropertyUOffset, i, &du);
        mesh->handleMessage(nullptr, VelMesh::PropertyVOffset, i, &du);
    }

    VelMesh* copy = mesh->copy(VelMesh::PartAll);
    auto* shaped = new VelShapedMesh(0x1FFF);
    shaped->setSourceMesh(mesh);
    for (uint16_t i = 0; i < mesh->shapeCount(); ++i)
        shaped->setShapeWeightByHash(mesh->shape(i)->hash(), 0.5f + i);
    shaped->vertices();
    shaped->vertexNormals();
    shaped->faceNormals();
    velRelease(shaped);
    // The copy can be null, so the morph towards it is built only when a copy exists.
    if (copy) {
        auto* morph = new VelMeshMorphSrcDst(0x1FFF);
        morph->setSource(mesh);
        morph->setTarget(copy);
        for (int step = 0; step < 3; ++step)
            morph->refreshGeometry(0.5f);
        morph->vertices();
        velRelease(morph);
    }
    velRelease(copy);

    cJSON* written = mesh->toJSON();
    auto* again = new VelMesh;
    // The written document must read back without error, using the same texture folder.
    check(again->fromJSON(written, textureDirectory().c_str()) == 0);
    check(again->vertexCount() == mesh->vertexCount() && again->triangleCount() == mesh->triangleCount() &&
          again->vertexColorLayerCount() == mesh->vertexColorLayerCount() &&
          again->textureLayerCount() == mesh->textureLayerCount() && again->shapeCount() == mesh->shapeCount() &&
          again->textureCount() == mesh->textureCount());
    // Textures are compared by pointer, so the reread mesh must hold the very same texture
    // objects.
    for (uint16_t i = 0; i < mesh->textureCount(); ++i)
        check(again->texture(i) == mesh->texture(i));
    velRelease(again);
    cJSON_Delete(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The folder is made and the share mode set before the first mesh is read.
    const std::string& textures = textureDirectory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* json = cJSON_Parse(text.c_str());
    // cJSON_Parse stops at the first NUL byte of the input copy.
    if (!json)
        return 0;
    auto* mesh = new VelMesh;
    const int32_t result = mesh->fromJSON(json, textures.c_str());
    // A rejected mesh must be left empty, with no vertices and no textures.
    if (result == 0)
        exercise(mesh);
    else
        check(mesh->vertexCount() == 0 && mesh->textureCount() == 0);
    velRelease(mesh);
    cJSON_Delete(json);
    // Both containers are checked after the mesh and tree are gone; any entry left means a mesh or
    // texture reference outlived its owner.
    check(meshContainer().empty() && textureContainer().empty());
    return 0;
}

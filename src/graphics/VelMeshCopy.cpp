// VelMesh: the container's factory, loading or sharing by path, and copies.
#include "graphics/VelMesh.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/VelPropertyMap.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "io/VelHash.h"
#include "math/VelColor4F.h"

namespace {

// Copies one element array into dest through member-function pointers: the allocator sizes dest's
// array and the getter gives the place to write. An empty or absent source calls the allocator
// with 0, so dest follows the source's emptiness. If allocation fails, nothing is copied.
template <typename T>
void copyArray(const std::unique_ptr<T[]>& from, uint32_t count, VelMesh* dest,
               int32_t (VelMesh::*alloc)(uint32_t), T* (VelMesh::*getter)())
{
    if (from && count) {
        if ((dest->*alloc)(count) == 0)
            std::copy_n(from.get(), count, (dest->*getter)());
    } else {
        (dest->*alloc)(0);
    }
}

}  // namespace

// Returns 1 with a retained existing mesh, 0 with a new mesh that carries the hash and flags, -1
// without memory, and -2 when out is null or already set. Share mode 0 always builds a new mesh.
int32_t VelMesh::createShared(uint32_t hash, VelMesh** out, uint8_t shareMode, uint8_t meshFlags)
{
    if (!out || *out)
        return -2;
    if (shareMode & 3) {
        if (VelMesh* found = findMesh(hash, shareMode)) {
            *out = found->retain();
            return 1;
        }
    }
    VelMesh* mesh = new (std::nothrow) VelMesh;
    if (!mesh)
        return -1;
    mesh->flags_ = meshFlags;
    mesh->hash_ = hash;
    *out = mesh;
    return 0;
}

int8_t VelMesh::createFromFile(const char* path, VelMesh** out, uint8_t shareMode, uint8_t meshFlags)
{
    if (!path)
        return -2;
    if (!out)
        return -2;
    VelMesh* mesh = nullptr;
    const int32_t r = createShared(djb2Hash(path), &mesh, shareMode, meshFlags);
    // Only a new mesh (r == 0) is loaded. A shared one (r == 1) is returned as it is. On a failed
    // load the new mesh is released and *out is left untouched.
    if (r == 0 && mesh->loadFromFile(path) < 0) {
        velRelease(mesh);
        return -3;
    }
    *out = mesh;
    // Gives 0 or 1, or -1 with *out set to null when createShared had no memory.
    return int8_t(r);
}

int8_t VelMesh::createFromFile(const char* path, VelMesh** out)
{
    return createFromFile(path, out, 1, FlagShareable);
}

VelMesh* VelMesh::copy(uint32_t copyFlags)
{
    VelMesh* mesh = nullptr;
    // Share mode 0 forces a fresh mesh with the same hash and flags 0, so it does not carry
    // FlagShareable.
    if (createShared(hash_, &mesh, 0, 0) != 0)
        return nullptr;
    copyTo(copyFlags, mesh);
    char text[255];
    // The pointer suffix keeps each copy's name distinct; snprintf cuts the text to 254
    // characters.
    std::snprintf(text, sizeof text, "%s-copy_%p", name_ ? name_->c_str() : "", static_cast<void*>(mesh));
    mesh->setName(text);
    return mesh;
}

int32_t VelMesh::copyTo(uint32_t copyFlags, VelMesh* dest)
{
    if (!dest)
        return -1;
    // Copying onto itself does nothing and reports success.
    if (dest == this)
        return 0;
    if (copyFlags & PartVertices)
        copyArray(vertices_, vertexCount_, dest, &VelMesh::allocVertices, &VelMesh::vertices);
    if (copyFlags & PartTriangles)
        copyArray(triangles_, triangleCount_, dest, &VelMesh::allocTriangles, &VelMesh::triangles);
    if (copyFlags & PartVertexNormals)
        copyArray(vertexNormals_, vertexNormalCount_, dest, &VelMesh::allocVertexNormals, &VelMesh::vertexNormals);
    if (copyFlags & PartFaceNormals)
        copyArray(faceNormals_, faceNormalCount_, dest, &VelMesh::allocFaceNormals, &VelMesh::faceNormals);
    if (copyFlags & PartVertexColorLayers) {
        if (!vertexColorLayers_ || vertexColorLayerCount_ == 0) {
            dest->releaseVertexColorLayers();
        } else if (dest->allocVertexColorLayers(vertexColorLayerCount_) >= 0) {
            for (uint16_t i = 0; i < vertexColorLayerCount_; ++i) {
                if (VelMeshVertexColorsLayer* layer = vertexColorLayer(i))
                    layer->copyTo(dest->vertexColorLayer(i));
            }
        }
    }
    if (copyFlags & PartTextureLayers) {
        if (!textureLayers_ || textureLayerCount_ == 0) {
            dest->releaseTextureLayers();
        } else if (dest->allocTextureLayers(textureLayerCount_) >= 0) {
            for (uint16_t i = 0; i < textureLayerCount_; ++i) {
                if (VelMeshTextureLayer* layer = textureLayer(i))
                    layer->copyTo(dest->textureLayer(i));
            }
        }
    }
    if (copyFlags & PartTextures) {
        if (textures_ && textureCount_) {
            // Textures are handed over through setTexture by pointer, not duplicated.
            dest->allocTextures(textureCount_);
            for (uint16_t i = 0; i < textureCount_; ++i)
                dest->setTexture(i, texture(i));
        } else {
            dest->releaseTextures();
        }
    }
    if (copyFlags & PartName)
        dest->setName(name_ ? name_->c_str() : nullptr);
    if (copyFlags & PartSpheres) {
        dest->setBoundingSphere(boundingSphere_.get());
        dest->setCollisionSphere(collisionSphere_.get());
    }
    if (copyFlags & PartProperties) {
        if (!properties_ || properties_->count() == 0) {
            dest->deleteProperties();
        } else {
            VelPropertyMap* copy = nullptr;
            // If cloning fails, dest keeps the properties it already had.
            if (properties_->clone(&copy) == 0)
                dest->properties_.reset(copy);
        }
    }
    if (copyFlags & PartMaterialColor)
        dest->setMaterialColor(materialColor_.get());
    if (copyFlags & PartFlags)
        dest->flags_ = uint8_t(flags_ & ~FlagShareable);
    return 0;
}

/*
 * Connects graphics resources to the resource manager. Each type gets a loader that turns a path,
 * and for textures the entry's options, into an object. Meshes and textures also get a prepare
 * step that uploads textures to GL. The exported prepare functions walk meshes, mesh trees and
 * animation frames down to their textures. Texture options start from the container defaults and
 * are overridden key by key.
 */
#include "graphics/VelGraphicsResources.h"

#include <new>

#include "core/VelPropertyMap.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshAnimFrame.h"
#include "graphics/VelMeshAnimFramer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureAnimFramer.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelTextureContainer.h"
#include "io/VelJSON.h"
#include "io/VelResourceManager.h"

namespace {

void applyFlagOption(const VelPropertyMap* options, const char* name, uint8_t flag, uint8_t* flags)
{
    // Only a boolean-typed value counts; a missing key or one of another type leaves the flag as
    // the defaults set it.
    const VelPropertyValue* value = options->valueOfType(name, VelPropertyValue::TypeBool);
    if (!value)
        return;
    // True sets the bit and false clears it, so an option can turn a default off: flags 12 with
    // "mipmap" false become 8.
    if (value->toBool())
        *flags |= flag;
    else
        *flags &= static_cast<uint8_t>(~flag);
}

VelObject* loadMesh(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelMesh* mesh = nullptr;
    // The result is whatever createFromFile stores, null when it stores none.
    VelMesh::createFromFile(path, &mesh, fileMeshShareMode, fileMeshFlags());
    return mesh;
}

VelObject* loadTextureResource(const char* path, VelResourceEntry* entry, VelScene3DDelegate*)
{
    // Options come from this entry, so each entry can choose its own format and flags.
    const VelTextureLoadOptions o = textureLoadOptions(entry->options());
    VelTexture* texture = nullptr;
    // A failed load may still hand over its empty texture; keeping it would
    // name a broken texture that later loads of the path would share.
    if (loadTextureWithMode(path, &texture, o.shareMode, o.flags, o.format) < 0) {
        velRelease(texture);
        return nullptr;
    }
    return texture;
}

VelObject* loadMeshAnimFrames(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelMeshAnimFramer* framer = nullptr;
    VelMeshAnimFramer::createFromFile(path, &framer);
    return framer;
}

VelObject* loadTextureAnimFrames(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelTextureAnimFramer* framer = new (std::nothrow) VelTextureAnimFramer();
    // Only an allocation failure gives null; the framer is handed back whatever loadFromFile
    // returns.
    if (framer)
        framer->loadFromFile(path);
    return framer;
}

int32_t prepareMeshObject(VelObject* object)
{
    // The manager passes a generic object; an object of another type gives -1 instead of a wrong
    // upload.
    VelMesh* mesh = dynamic_cast<VelMesh*>(object);
    return mesh ? prepareMeshTextures(mesh) : -1;
}

int32_t prepareTextureObject(VelObject* object)
{
    VelTexture* texture = dynamic_cast<VelTexture*>(object);
    return texture ? prepareTexture(texture) : -1;
}

}  // namespace

void registerGraphicsResourceTypes()
{
    // Mesh and texture rows get a loader and a prepare step; the two animation-frame rows get only
    // a loader.
    VelResourceManager::setHandler(VelResourceTypeMesh, {loadMesh, prepareMeshObject});
    VelResourceManager::setHandler(VelResourceTypeTexture, {loadTextureResource, prepareTextureObject});
    VelResourceManager::setHandler(VelResourceTypeMeshAnimFrames, {loadMeshAnimFrames, nullptr});
    VelResourceManager::setHandler(VelResourceTypeTextureAnimFrames, {loadTextureAnimFrames, nullptr});
}

VelTextureLoadOptions textureLoadOptions(const VelPropertyMap* options)
{
    // The container defaults are read on each call, so changing them affects later loads.
    VelTextureLoadOptions o{defaultTextureShareMode, defaultTextureFlags, VelColorFormatDefault};
    if (!options)
        return o;
    if (const VelPropertyValue* format = options->valueOfType("pixel_format", VelPropertyValue::TypeString))
        o.format = colorFormatFromName(format->toString().c_str(), VelColorFormatDefault);
    applyFlagOption(options, "mipmap", VelTexture::FlagMipmapped, &o.flags);
    applyFlagOption(options, "keep_data", VelTexture::FlagKeepPixels, &o.flags);
    return o;
}

int32_t prepareTexture(VelTexture* texture)
{
    if (!texture)
        return -1;
    texture->ensureUploaded();
    return 0;
}

int32_t prepareMeshTextures(VelMesh* mesh)
{
    if (!mesh)
        return -1;
    VelTexture** textures = mesh->textures();
    // The array check sits in the loop condition, so a mesh without textures goes straight to its
    // children; null slots are passed over.
    for (uint16_t i = 0; textures && i < mesh->textureCount(); ++i) {
        if (textures[i])
            textures[i]->ensureUploaded();
    }
    // Recursing through the children uploads a whole mesh tree; the children's results are not
    // checked and the call still gives 0.
    if (const std::vector<VelMesh*>* children = mesh->children()) {
        for (VelMesh* child : *children)
            prepareMeshTextures(child);
    }
    return 0;
}

int32_t prepareMeshAnimFrames(VelMeshAnimFramer* framer)
{
    if (!framer)
        return -1;
    for (uint32_t i = 0; i < framer->frameCount(); ++i)
        prepareMeshTextures(framer->frameMesh(i));
    return 0;
}

int32_t prepareTextureAnimFrames(VelTextureAnimFramer* framer)
{
    if (!framer)
        return -1;
    for (uint32_t i = 0; i < framer->frameCount(); ++i) {
        // Null frames are skipped; a null frame texture gets -1 from prepareTexture, which is not
        // checked.
        if (VelTextureAnimFrame* frame = framer->textureFrameAt(i))
            prepareTexture(frame->texture());
    }
    return 0;
}

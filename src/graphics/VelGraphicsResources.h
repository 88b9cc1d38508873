// The resource types of the graphics layer (mesh, texture, mesh and
// texture animation frames): their loaders and prepare steps for the
// resource manager, and the uploads the other layers' prepare steps use.
#pragma once

#include <cstdint>

class VelMesh;
class VelMeshAnimFramer;
class VelPropertyMap;
class VelTexture;
class VelTextureAnimFramer;

// Fills the resource manager's rows of this layer's types.
void registerGraphicsResourceTypes();

// Each uploads what is not on GL yet: -1 for null, else 0.
int32_t prepareTexture(VelTexture* texture);
// The mesh's textures, then its child meshes' recursively.
int32_t prepareMeshTextures(VelMesh* mesh);
// The textures of every frame's mesh.
int32_t prepareMeshAnimFrames(VelMeshAnimFramer* framer);
// Every frame's texture.
int32_t prepareTextureAnimFrames(VelTextureAnimFramer* framer);

// How a texture resource loads: the container's current defaults, with
// "pixel_format" (a colour format name; absent or unknown: 0) and the
// booleans "mipmap" (flag 4) and "keep_data" (flag 8) of the options.
struct VelTextureLoadOptions {
    uint8_t shareMode;
    uint8_t flags;
    uint8_t format;
};
VelTextureLoadOptions textureLoadOptions(const VelPropertyMap* options);

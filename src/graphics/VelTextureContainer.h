// The process-wide textures container and the loading functions every
// layer uses: textures are found by the djb2 hash of their load path and
// shared by reference count. The container lists the living textures
// without holding references; it outlives every texture.
#pragma once

#include <cstdint>
#include <vector>

class VelTexture;

// Share-mode bits: 1 share shareable textures, 2 share non-shareable ones
// (3 any), 4 upload during the call.
enum VelTextureShareMode : uint8_t {
    VelShareShareable = 1,
    VelShareNonShareable = 2,
    VelShareAny = 3,
    VelShareUpload = 4,
};

// Wrap modes of texture layers and sprites.
enum VelWrapMode : uint8_t {
    VelWrapRepeat = 0,
    VelWrapExtend = 1,
    VelWrapMirroredRepeat = 2,
    VelWrapClip = 3,
};

// The defaults loadTexture uses: share and upload, shareable and
// mipmapped, format chosen from the image.
extern uint8_t defaultTextureShareMode;
extern uint8_t defaultTextureFlags;
extern uint8_t defaultTextureFormat;

// The living textures in construction order.
const std::vector<VelTexture*>& textureContainer();
// Called by VelTexture's constructor and destructor.
void registerTexture(VelTexture* texture);
void unregisterTexture(VelTexture* texture);
// Deletes the GL texture of every texture (the pixels stay); the GL
// teardown hook, run while the context is still current.
void unloadAllTextures();

// The first texture with the hash that the share mode admits; null for
// hash 0 or share mode 0.
VelTexture* findTexture(uint32_t hash, uint8_t shareMode);

// -2 when out is null or *out is set; 1 a shared texture (retained) in
// *out; 0 a new texture with the flags, hash and format; -1 no memory.
int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t shareMode, uint8_t flags, uint8_t formatCode);
int32_t acquireTexture(uint32_t hash, VelTexture** out);
int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t flags);
int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t shareMode, uint8_t flags);

// 0 new texture loaded, 1 existing texture shared, -1 memory or upload
// failure, -2 bad arguments, -3 the file cannot be read. On -1 and -3 the
// texture may be in *out for the caller to release.
int32_t loadTextureWithMode(const char* path, VelTexture** out, uint8_t shareMode, uint8_t flags,
                            uint8_t formatCode);
int32_t loadTexture(const char* path, VelTexture** out);
int32_t loadTexture(const char* path, VelTexture** out, uint8_t formatCode);
int32_t loadTexture(const char* path, VelTexture** out, uint8_t shareMode, uint8_t formatCode);
// As loadTextureWithMode with a blank image in place of the file (-3 when
// it cannot be made); the name is required.
int32_t createTexture(const char* name, VelTexture** out, uint8_t shareMode, uint8_t flags, int32_t width,
                      int32_t height, uint8_t formatCode);

// "repeat" 0, "extend" 1, "mirrored_repeat" 2, "clip" 3 (case-sensitive);
// anything else, null included, 0.
uint8_t parseWrapMode(const char* name);
// The name of modes 0-3; null for others.
const char* wrapModeName(uint8_t mode);
// The GL wrap of a mode: repeat and mirrored_repeat GL_REPEAT, extend and
// clip GL_CLAMP_TO_EDGE (other modes GL_REPEAT).
int32_t glWrapMode(uint8_t mode);

// The debug listing of the container on standard output.
void printTextures();

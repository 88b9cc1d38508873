/*
 * Keeps a global list of the living textures and builds loading and creation on top of it.
 * acquireTexture either retains an existing texture whose hash and shareability the share mode
 * admits, or makes a new one. obtainTexture then fills, uploads and frees pixels depending on
 * whether the texture is new, the caller's keep flag and the upload bit. The list holds plain
 * pointers added and removed by registerTexture and unregisterTexture, and the first registration
 * installs the GL teardown hook that unloads them all.
 */
#include "graphics/VelTextureContainer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/VelGLHooks.h"
#include "graphics/VelTexture.h"
#include "io/VelFilePath.h"
#include "io/VelHash.h"

uint8_t defaultTextureShareMode = VelShareShareable | VelShareUpload;
uint8_t defaultTextureFlags = VelTexture::FlagShareable | VelTexture::FlagMipmapped;
uint8_t defaultTextureFormat = VelTexture::FormatDefault;

namespace {

// Never destroyed, so textures released during static teardown still
// find it.
std::vector<VelTexture*>& container()
{
    static auto* list = new std::vector<VelTexture*>;
    return *list;
}

bool admits(const VelTexture* texture, uint8_t shareMode)
{
    // Only the low two bits count: 3 admits any texture, 1 only shareable ones, 2 only
    // non-shareable ones, and 0 none.
    switch (shareMode & VelShareAny) {
    case VelShareAny: return true;
    case VelShareShareable: return texture->isShareable();
    case VelShareNonShareable: return !texture->isShareable();
    default: return false;
    }
}

// The shared steps of loading and creating: fill gives the texture its
// pixels (0 or negative).
template <typename Fill>
int32_t obtainTexture(const char* key, VelTexture** out, uint8_t shareMode, uint8_t flags, uint8_t formatCode,
                      const char* name, Fill fill)
{
    const int32_t r = acquireTexture(djb2Hash(key), out, shareMode, flags, formatCode);
    if (r < 0)
        return r;
    VelTexture* texture = *out;
    // keep comes from the caller's flags, not from the shared texture's own flags.
    const bool keep = flags & VelTexture::FlagKeepPixels;
    const bool upload = shareMode & VelShareUpload;
    // A new texture is left in *out even when its fill or upload fails, for the caller to release.
    // Its pixels are freed only once it is uploaded.
    if (r == 0) {
        texture->setName(name);
        if (fill(texture) < 0)
            return -3;
        if (upload && texture->upload(false) < 0)
            return -1;
        if (!keep && texture->isUploaded())
            texture->freePixels();
        return 0;
    }
    // A shared texture keeps its own flags and format.
    if (keep) {
        // With keep, a shared texture is refilled if its pixels were freed and uploaded if needed,
        // and its pixels are never freed here.
        if (!texture->hasPixels() && fill(texture) < 0)
            return -3;
        if (upload && !texture->isUploaded() && texture->upload(false) < 0)
            return -1;
        return 1;
    }
    // Without upload, a texture that is uploaded or holds pixels is shared as is. Only an empty
    // one, as a failed load leaves, is filled again.
    if (!upload) {
        // An empty texture left by a failed load is no success to share.
        if (!texture->isUploaded() && !texture->hasPixels() && fill(texture) < 0)
            return -3;
    } else if (!texture->isUploaded()) {
        if (!texture->hasPixels() && fill(texture) < 0)
            return -3;
        if (texture->upload(false) < 0)
            return -1;
    }
    // Never drop the pixels of a texture that asks to keep them itself.
    if (texture->isUploaded() && texture->hasPixels() && !texture->keepsPixels())
        texture->freePixels();
    return 1;
}

}  // namespace

const std::vector<VelTexture*>& textureContainer()
{
    return container();
}

void registerTexture(VelTexture* texture)
{
    // Initialized on the first registration only, so the hook is installed once however many
    // textures exist.
    static const bool hooked = [] {
        VelGLHooks::setTeardownHook(&unloadAllTextures);
        return true;
    }();
    (void)hooked;
    container().push_back(texture);
}

void unregisterTexture(VelTexture* texture)
{
    std::vector<VelTexture*>& list = container();
    // Removes only the first matching entry.
    auto it = std::find(list.begin(), list.end(), texture);
    if (it != list.end())
        list.erase(it);
}

void unloadAllTextures()
{
    for (VelTexture* texture : container()) {
        if (texture)
            texture->unload();
    }
}

VelTexture* findTexture(uint32_t hash, uint8_t shareMode)
{
    // Hash 0 is treated as no key and never matches.
    if (hash == 0)
        return nullptr;
    for (VelTexture* texture : container()) {
        // Searches in registration order, so with several matches the oldest admitted texture
        // wins.
        if (texture && texture->hash() == hash && admits(texture, shareMode))
            return texture;
    }
    return nullptr;
}

int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t shareMode, uint8_t flags, uint8_t formatCode)
{
    // A non-null *out is refused, so a reference the caller already holds is not overwritten.
    if (!out || *out)
        return -2;
    // With share-mode bits 1 and 2 both clear, a new texture is always made.
    if (shareMode & VelShareAny) {
        if (VelTexture* found = findTexture(hash, shareMode)) {
            *out = found->retain();
            return 1;
        }
    }
    VelTexture* texture = new (std::nothrow) VelTexture;
    if (!texture)
        return -1;
    texture->setFlags(flags);
    texture->setHash(hash);
    texture->setFormatCode(formatCode);
    *out = texture;
    return 0;
}

int32_t acquireTexture(uint32_t hash, VelTexture** out)
{
    return acquireTexture(hash, out, defaultTextureShareMode, defaultTextureFlags, defaultTextureFormat);
}

int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t flags)
{
    return acquireTexture(hash, out, defaultTextureShareMode, flags, defaultTextureFormat);
}

int32_t acquireTexture(uint32_t hash, VelTexture** out, uint8_t shareMode, uint8_t flags)
{
    return acquireTexture(hash, out, shareMode, flags, defaultTextureFormat);
}

int32_t loadTextureWithMode(const char* path, VelTexture** out, uint8_t shareMode, uint8_t flags,
                            uint8_t formatCode)
{
    if (!path)
        return -2;
    // The full path is the hash key, so equal file names in different folders stay separate
    // textures; only the file name is stored as the name.
    const std::string name = fileNameOfPath(path);
    return obtainTexture(path, out, shareMode, flags, formatCode, name.c_str(),
                         [path](VelTexture* texture) { return texture->loadTGA(path); });
}

int32_t loadTexture(const char* path, VelTexture** out)
{
    return loadTextureWithMode(path, out, defaultTextureShareMode, defaultTextureFlags, defaultTextureFormat);
}

int32_t loadTexture(const char* path, VelTexture** out, uint8_t formatCode)
{
    return loadTextureWithMode(path, out, defaultTextureShareMode, defaultTextureFlags, formatCode);
}

int32_t loadTexture(const char* path, VelTexture** out, uint8_t shareMode, uint8_t formatCode)
{
    return loadTextureWithMode(path, out, shareMode, defaultTextureFlags, formatCode);
}

int32_t createTexture(const char* name, VelTexture** out, uint8_t shareMode, uint8_t flags, int32_t width,
                      int32_t height, uint8_t formatCode)
{
    if (!name)
        return -2;
    // The name serves as both hash key and texture name, so a second call with the same name can
    // share the first texture instead of allocating.
    return obtainTexture(name, out, shareMode, flags, formatCode, name, [width, height](VelTexture* texture) {
        return texture->allocatePixels(width, height);
    });
}

uint8_t parseWrapMode(const char* name)
{
    if (!name)
        return VelWrapRepeat;
    for (uint8_t mode = VelWrapRepeat; mode <= VelWrapClip; ++mode) {
        if (std::strcmp(name, wrapModeName(mode)) == 0)
            return mode;
    }
    return VelWrapRepeat;
}

const char* wrapModeName(uint8_t mode)
{
    static constexpr const char* kNames[] = {"repeat", "extend", "mirrored_repeat", "clip"};
    return mode <= VelWrapClip ? kNames[mode] : nullptr;
}

int32_t glWrapMode(uint8_t mode)
{
    return mode == VelWrapExtend || mode == VelWrapClip ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

void printTextures()
{
    std::printf("-------- print textures container --------\n");
    int i = 0;
    for (const VelTexture* texture : container()) {
        if (!texture) {
            std::printf("%d: ptr=NULL\n", i++);
            continue;
        }
        const std::string* name = texture->name();
        std::printf("%d: ptr=%p, hash=%ud, refs=%d, sharing=%d, name=%s, hash=%ud\n", i++,
                    static_cast<const void*>(texture), texture->hash(), texture->retainCount(),
                    texture->flags() & VelTexture::FlagShareable, name ? name->c_str() : "NULL", texture->hash());
    }
    std::printf("---------------------------------------\n");
}

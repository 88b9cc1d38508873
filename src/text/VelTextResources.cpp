/*
 * Adapts the loaders for fonts, font descriptions and font sets to the resource manager's handler
 * signature and registers them, each with its loader; only fonts also get a prepare step. That
 * step casts the loaded object back to a font and uploads its texture through prepareTexture.
 */
#include "text/VelTextResources.h"

#include <new>

#include "graphics/VelGraphicsResources.h"
#include "io/VelResourceManager.h"
#include "text/VelFont.h"
#include "text/VelFontInfo.h"
#include "text/VelFontInfoSet.h"

namespace {

VelObject* loadFont(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelFont* font = nullptr;
    // Answers whatever acquire stored in font, or null if it stored nothing.
    VelFont::acquire(path, &font);
    return font;
}

VelObject* loadFontInfo(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelFontInfo* info = nullptr;
    VelFontInfo::createFromFile(path, &info);
    return info;
}

// A file that fails to load still gives its empty set.
VelObject* loadFontInfoSet(const char* path, VelResourceEntry*, VelScene3DDelegate*)
{
    VelFontInfoSet* set = new (std::nothrow) VelFontInfoSet();
    if (set)
        set->loadFromFile(path);
    return set;
}

int32_t prepareFontObject(VelObject* object)
{
    // An object that is not a font gives -1 instead of being prepared.
    VelFont* font = dynamic_cast<VelFont*>(object);
    return font ? prepareFont(font) : -1;
}

}  // namespace

void registerTextResourceTypes()
{
    VelResourceManager::setHandler(VelResourceTypeFont, {loadFont, prepareFontObject});
    VelResourceManager::setHandler(VelResourceTypeFontInfo, {loadFontInfo, nullptr});
    VelResourceManager::setHandler(VelResourceTypeFontInfoSet, {loadFontInfoSet, nullptr});
}

int32_t prepareFont(VelFont* font)
{
    if (!font)
        return -1;
    if (VelTexture* texture = font->texture())
        prepareTexture(texture);
    return 0;
}

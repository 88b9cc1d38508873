/*
 * Fade factory: both constructors set fade-in and fade-out times of half a second and the fade
 * label settings (cached geometry, no scrolling, wrapped height, full width, centred, up to five
 * lines). Each post builds a VelMessageFadeInOut with this factory and its current times and hands
 * it to postMessage, so changing the times affects only later posts.
 */
#include "ui/VelMessageFactoryFadeInOut.h"

#include <new>

#include "ui/VelMessageFadeInOut.h"
#include "ui/VelUILabel.h"
#include "ui/VelViewFlags.h"

VelMessageFactoryFadeInOut::VelMessageFactoryFadeInOut()
{
    init(0.5f, 0.5f);
}

VelMessageFactoryFadeInOut::VelMessageFactoryFadeInOut(VelFont* font, VelDrawTextStyle* style)
    : VelMessageFactory(font, style)
{
    init(0.5f, 0.5f);
}

int32_t VelMessageFactoryFadeInOut::init(float fadeIn, float fadeOut)
{
    setLabelSettings(VelUILabel::cacheGeometry | VelUILabel::scrollDisabled,
                     VelViewFlags::wrapHeight | VelViewFlags::fillWidth | VelViewFlags::alignCenterX, 12, 5);
    fadeIn_ = fadeIn;
    fadeOut_ = fadeOut;
    return 0;
}

int32_t VelMessageFactoryFadeInOut::post(const char* text, uint32_t escapeFlags, uint32_t type,
                                         VelMessageManager* manager, float duration)
{
    if (!manager)
        return -1;
    // A failed allocation passes null, which postMessage answers with -2.
    return postMessage(new (std::nothrow) VelMessageFadeInOut(text, escapeFlags, type, this, duration, fadeIn_, fadeOut_),
                       manager);
}

int32_t VelMessageFactoryFadeInOut::post(const char* text, uint32_t escapeFlags, VelMessageManager* manager,
                                         float duration)
{
    // Overloads without a type post with type 0, so removeType(0) on the manager removes them.
    return post(text, escapeFlags, 0, manager, duration);
}

int32_t VelMessageFactoryFadeInOut::post(const char* text, uint32_t escapeFlags, uint32_t type,
                                         VelMessageManager* manager)
{
    // Without a duration the factory's default is used, two seconds after init.
    return post(text, escapeFlags, type, manager, defaultDuration());
}

int32_t VelMessageFactoryFadeInOut::post(const char* text, uint32_t escapeFlags, VelMessageManager* manager)
{
    return post(text, escapeFlags, 0, manager, defaultDuration());
}

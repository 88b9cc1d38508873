/*
 * Forwards each service to the display of the current platform, looked up again on every call, and
 * answers 0 or false when no platform is current.
 */
#include "platform/VelDisplayServices.h"

#include "platform/VelPlatform.h"

namespace {

VelDisplay* display()
{
    VelPlatform* platform = VelPlatform::current();
    return platform ? &platform->display() : nullptr;
}

}  // namespace

int16_t isFullscreen()
{
    return display() && display()->isFullscreen() ? 1 : 0;
}

int16_t requestFullscreen()
{
    return display() ? display()->requestFullscreen() : 0;
}

int16_t requestWindowed()
{
    return display() ? display()->requestWindowed() : 0;
}

void toggleFullscreen()
{
    // Goes through the platform instead of the display's pending flag, so the switch happens at
    // once.
    if (VelPlatform* platform = VelPlatform::current())
        platform->setFullscreen(!platform->display().isFullscreen());
}

void screenToFront()
{
    if (display())
        display()->screenToFront();
}

int16_t isWindowActive()
{
    return display() && display()->isWindowActive() ? 1 : 0;
}

void hideMousePointer()
{
    if (display())
        display()->hideMousePointer();
}

void showMousePointer()
{
    if (display())
        display()->showMousePointer();
}

bool isMousePointerHidden()
{
    return display() && display()->isMousePointerHidden();
}

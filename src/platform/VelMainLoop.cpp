#include "platform/VelMainLoop.h"

#include "app/VelApplication.h"
#include "app/VelDevice.h"
#include "app/VelFrameClock.h"
#include "math/VelPoint.h"
#include "app/VelAudioHooks.h"
#include "platform/VelKeyTranslation.h"
#include "platform/VelPlatform.h"
#include "platform/VelPlatformBackend.h"

namespace {

constexpr uint32_t kKeyF = 'f';
constexpr uint32_t kKeyQ = 'q';
constexpr uint32_t kKeyF11 = 292;
// The launcher's activity that means the user left from the launcher.
constexpr int32_t kLauncherQuitActivity = 4;

// SDL's buttons as the engine numbers them: 0 left, 1 right, 2 middle.
int32_t engineButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

}  // namespace

VelMainLoop::VelMainLoop(VelPlatform& platform) : platform_(platform)
{
}

void VelMainLoop::run()
{
    VelPlatformBackend& backend = platform_.backend();
    for (;;) {
        int timeoutMs = -1;
        if (timerPending_) {
            const uint64_t now = backend.nowMicros();
            if (now >= deadline_) {
                // Events that came in meanwhile go first, as after a wait:
                // frames that always overrun must not starve the input.
                if (handleQueuedEvents(nullptr) != 0)
                    return;
                timerPending_ = false;
                if (frameTick() != 0)
                    return;
                continue;
            }
            // Event waits have millisecond steps; the last part of the
            // period is slept precisely so that ticks do not drift.
            const uint64_t remaining = deadline_ - now;
            if (remaining < 1000) {
                backend.sleepUntil(deadline_);
                continue;
            }
            timeoutMs = static_cast<int>(remaining / 1000);
        }
        SDL_Event event;
        if (backend.waitEvent(&event, timeoutMs) && handleQueuedEvents(&event) != 0)
            return;
    }
}

int16_t VelMainLoop::handleQueuedEvents(const SDL_Event* first)
{
    batch_.clear();
    if (first)
        batch_.push_back(*first);
    SDL_Event event;
    while (platform_.backend().pollEvent(&event))
        batch_.push_back(event);
    return batch_.empty() ? 0 : handleEvents(batch_.data(), batch_.size());
}

int16_t VelMainLoop::frameTick()
{
    VelPlatformBackend& backend = platform_.backend();
    VelDisplay& display = platform_.display();
    frameTimeStamp_ = backend.nowMicros();
    const uint64_t period = display.framePeriodMicros();
    // The next deadline follows this one, so the wake-up's lateness does
    // not add to every period; a tick that starts more than half a period
    // late takes its own start instead, so that no burst of short frames
    // catches up.
    due_ = frameTimeStamp_ > deadline_ + period / 2 ? frameTimeStamp_ : deadline_;
    const uint64_t target = due_ + period;
    if (display.fullscreenTogglePending()) {
        platform_.setFullscreen(!display.isFullscreen());
        display.setFullscreenTogglePending(false);
    }
    swapped_ = false;
    const int16_t result = frame();
    if (result != 0)
        return result;
    // A frame that was shown was held to its time on screen (or waited in
    // the swap for its blank), so the next is due then, that is at once,
    // and has a whole period until its own.
    // Otherwise the pacing is absolute: one period after this tick was due,
    // or at once when the frame overran.
    const uint64_t now = backend.nowMicros();
    deadline_ = swapped_ ? presentAt_ : now < target ? target : now + 1;
    timerPending_ = true;
    return 0;
}

int16_t VelMainLoop::frame()
{
    VelPlatformBackend& backend = platform_.backend();
    VelDisplay& display = platform_.display();
    const double seconds = static_cast<double>(frameTimeStamp_) * 0.000001;
    VelFrameClock::setSeconds(seconds);
    VelFrameClock::setMillis(static_cast<uint64_t>(static_cast<int64_t>(seconds * 1000.0)));

    VelApplication* app = platform_.application();
    if (display.resizePending() && display.isOpen()) {
        display.setResizePending(false);
        int width = 0, height = 0;
        display.innerSize(&width, &height);
        const float newWidth = static_cast<float>(width);
        const float newHeight = static_cast<float>(height);
        VelDevice* device = VelDevice::instance();
        if (device && (device->displaySizeDiffers(newWidth, newHeight) || device->pixelScale() != 1.0f)) {
            const float oldWidth = device->displayWidth();
            const float oldHeight = device->displayHeight();
            const float oldScale = device->pixelScale();
            device->setPixelScale(1.0f);
            device->setDisplaySize(newWidth, newHeight);
            device->setPortrait(newWidth < newHeight ? 1 : 0);
            display.attachContext();
            if (app)
                app->displaySizeChanged(oldWidth, oldHeight, oldScale, newWidth, newHeight, 1.0f);
        }
    }
    if (!platform_.isAppReady() || !app)
        return 0;

    const int8_t result = app->step();
    if (result == VelApplication::StepNothingDrawn)
        return 0;
    if (result == VelApplication::StepFinished) {
        // The finishing step drew nothing: show black, never an undefined
        // back buffer.
        if (app->mode() == VelApplication::ModeLauncher && app->currentActivityId() != kLauncherQuitActivity) {
            if (platform_.switchApplication(VelApplication::ModeDemo) < 0) {
                platform_.noteStartFailure();
                abortTimer();
                return 1;
            }
            backend.clearBackBuffer();
            swapBuffers();
            return 0;
        }
        abortTimer();
        backend.clearBackBuffer();
        swapBuffers();
        return 1;
    }
    swapBuffers();
    return 0;
}

void VelMainLoop::swapBuffers()
{
    VelPlatformBackend& backend = platform_.backend();
    backend.finishFrame();
    // A swap that waits for the vertical blank shows the frame at the blank
    // after it is drawn; holding it as well could make it miss that one.
    const bool held = pacing_.holdsFrames();
    if (held)
        waitToPresent();
    const uint64_t calledAt = backend.nowMicros();
    backend.swapBuffers();
    const uint64_t returnedAt = backend.nowMicros();
    if (!held)
        presentAt_ = returnedAt;
    pacing_.swapped(calledAt, returnedAt, platform_.display().framePeriodMicros());
    swapped_ = true;
    if (swapLog_.isOpen()) {
        const VelApplication* app = platform_.application();
        swapLog_.record(returnedAt, app ? app->currentActivityId() : -1);
    }
}

void VelMainLoop::waitToPresent()
{
    // Without the display's vertical sync a frame shows when it is swapped,
    // so swapping each frame as soon as it is drawn turns every change in
    // drawing time into an uneven interval on screen. Each frame is held
    // until a period after its tick was due instead, which after a shown
    // frame is that frame's time; one that is not ready by then is shown
    // at once and the periods count from it, so a late frame is never
    // followed by a short one.
    VelPlatformBackend& backend = platform_.backend();
    const uint64_t now = backend.nowMicros();
    presentAt_ = due_ + platform_.display().framePeriodMicros();
    if (now < presentAt_)
        backend.sleepUntil(presentAt_);
    else
        presentAt_ = now;
}

int16_t VelMainLoop::handleEvents(const SDL_Event* events, size_t count)
{
    bool quit = false;
    bool audioEnded = false;
    const uint32_t audioEvent = VelAudioHooks::endOfPlayEventType();
    for (size_t i = 0; i < count; ++i) {
        const SDL_Event& event = events[i];
        VelApplication* app = platform_.application();
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window, &quit);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(events, count, &i, &quit);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int32_t button = engineButton(event.button.button);
            if (!app || button < 0)
                break;
            const VelPoint2I position(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                app->pointerDown(button, &position);
            else
                app->pointerUp(button, &position);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!app)
                break;
            const VelPoint2I position(event.motion.x, event.motion.y);
            const uint32_t state = event.motion.state;
            if (state & SDL_BUTTON_LMASK)
                app->pointerDragged(0, &position);
            else if (state & SDL_BUTTON_RMASK)
                app->pointerDragged(1, &position);
            else if (state & SDL_BUTTON_MMASK)
                app->pointerDragged(2, &position);
            else
                app->pointerMoved(&position);
            break;
        }
        default:
            if (audioEvent != 0 && event.type == audioEvent)
                audioEnded = true;
            break;
        }
    }
    if (audioEnded)
        VelAudioHooks::drain();
    return quit ? 1 : 0;
}

void VelMainLoop::handleWindowEvent(const SDL_WindowEvent& event, bool* quit)
{
    VelApplication* app = platform_.application();
    VelDisplay& display = platform_.display();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        *quit = true;
        break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        display.setResizePending(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (app)
            app->windowActivated();
        platform_.setPriorities(display.isFullscreen(), true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (app)
            app->windowDeactivated();
        platform_.setPriorities(display.isFullscreen(), false);
        break;
    default:
        break;
    }
}

void VelMainLoop::handleKey(const SDL_Event* events, size_t count, size_t* index, bool* quit)
{
    const SDL_KeyboardEvent& key = events[*index].key;
    const bool press = key.type == SDL_KEYDOWN;
    // SDL reports the typed character in a text event right after the press.
    uint16_t character = 0;
    if (press && *index + 1 < count && events[*index + 1].type == SDL_TEXTINPUT) {
        ++*index;
        character = firstCharacterOf(events[*index].text.text);
    }
    VelDisplay& display = platform_.display();
    if (display.fullscreenTogglePending() || *quit)
        return;

    const uint32_t code = translateKeyCode(key.keysym.sym);
    const uint16_t modifiers = translateModifiers(key.keysym.mod, key.keysym.sym);
    lastKey_.set(code, modifiers, character, key.repeat ? 1 : 0);
    VelApplication* app = platform_.application();
    if (!press) {
        if (app)
            app->keyUp(&lastKey_);
        return;
    }
    if (app)
        app->keyDown(&lastKey_);
    if (key.repeat)
        return;
    const bool command = (modifiers & VelKey::ModRightCommand) != 0;
    const bool control = (modifiers & (VelKey::ModLeftCtrl | VelKey::ModRightCtrl)) != 0;
    if ((command && code == kKeyF) || code == kKeyF11)
        display.setFullscreenTogglePending(true);
    else if ((command || control) && code == kKeyQ)
        *quit = true;
}

int32_t VelMainLoop::openTimer()
{
    if (!platform_.backend().openClock())
        return -3;
    timerOpen_ = true;
    pacing_.start(platform_.display().swapInterval());
    swapLog_.openFromEnvironment();
    return 0;
}

void VelMainLoop::closeTimer()
{
    timerPending_ = false;
    timerOpen_ = false;
    swapLog_.close();
}

void VelMainLoop::startTimerIfIdle()
{
    if (!timerOpen_ || timerPending_)
        return;
    frameTimeStamp_ = platform_.backend().nowMicros();
    deadline_ = frameTimeStamp_ + platform_.display().framePeriodMicros();
    timerPending_ = true;
}

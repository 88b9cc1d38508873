/*
 * Runs one SDL output device in float stereo. open asks for 48000 Hz in 1024-frame buffers,
 * accepts another rate from SDL and records it, then unpauses so fill starts mixing on the device
 * thread. lock and unlock take the device lock that the callback runs under. close joins that
 * thread before detaching the voices.
 */
#include "audio/VelSDLAudioBackend.h"

#include <SDL2/SDL.h>

#include "app/VelAudioHooks.h"

namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferFrames = 1024;
// Two float samples per frame, so an 8192-byte callback buffer is 1024 frames.
constexpr int kFrameBytes = 2 * sizeof(float);

}  // namespace

VelSDLAudioBackend::~VelSDLAudioBackend()
{
    close();
}

bool VelSDLAudioBackend::open()
{
    if (device_ != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Voices convert to this rate, which may differ from 48000 because a frequency change was
    // allowed.
    outputRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void VelSDLAudioBackend::close()
{
    if (device_ == 0)
        return;
    // Joins the device thread: no callback runs after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.detachAll();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void VelSDLAudioBackend::lock()
{
    SDL_LockAudioDevice(device_);
}

void VelSDLAudioBackend::unlock()
{
    SDL_UnlockAudioDevice(device_);
}

void VelSDLAudioBackend::fill(void* user, Uint8* stream, int length)
{
    VelSDLAudioBackend* backend = static_cast<VelSDLAudioBackend*>(user);
    const size_t frames = static_cast<size_t>(length / kFrameBytes);
    // A nonzero mix result means a voice ended by itself: one event wakes the main loop, and none
    // is pushed while the event type is 0.
    if (backend->mixer_.mix(reinterpret_cast<float*>(stream), frames) == 0)
        return;
    const uint32_t type = VelAudioHooks::endOfPlayEventType();
    if (type == 0)
        return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

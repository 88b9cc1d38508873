// The real output: one SDL audio device, float stereo, whose callback runs
// the mixer. A voice that ends by itself wakes the main loop with the
// event type the platform reserved for audio.
#pragma once

#include <SDL2/SDL_audio.h>

#include "audio/VelAudioBackend.h"

class VelSDLAudioBackend : public VelAudioBackend {
public:
    VelSDLAudioBackend() = default;
    ~VelSDLAudioBackend() override;

    bool open() override;
    void close() override;
    void lock() override;
    void unlock() override;

private:
    static void fill(void* user, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
};

/*
 * Runs voice commands and mixer membership changes between the backend's lock and unlock calls.
 * Voices are made by VelAudioVoice::create with this backend.
 */
#include "audio/VelAudioBackend.h"

#include "audio/VelAudioSource.h"

VelAudioBackend::~VelAudioBackend() = default;

void VelAudioBackend::apply(VelAudioVoice* voice, VelAudioVoice::Command command, int32_t value)
{
    lock();
    voice->apply(command, value);
    // Only Start also reserves mixer notices, within the same lock.
    if (command == VelAudioVoice::Start)
        mixer_.reserveNotices();
    unlock();
}

std::unique_ptr<VelAudioVoice> VelAudioBackend::makeVoice(std::unique_ptr<VelAudioSource> source, uint64_t channelId)
{
    return VelAudioVoice::create(this, std::move(source), channelId);
}

void VelAudioBackend::addVoice(VelAudioVoice* voice)
{
    lock();
    mixer_.add(voice);
    unlock();
}

void VelAudioBackend::removeVoice(VelAudioVoice* voice)
{
    lock();
    mixer_.remove(voice);
    unlock();
}

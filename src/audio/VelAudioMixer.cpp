/*
 * Holds the voices the backend plays without owning them, and a notice queue whose capacity is
 * reserved in advance. mix zeroes the output and adds every playing voice. When a voice runs out,
 * mix queues that voice's channel id if there is room, then clamps the sum. The main thread later
 * takes or drops the queued ids.
 */
#include "audio/VelAudioMixer.h"

#include <algorithm>

#include "audio/VelAudioVoice.h"

void VelAudioMixer::add(VelAudioVoice* voice)
{
    voices_.push_back(voice);
    // The reserve comes after the push, so its room of queued + voices + 1 counts the new voice.
    reserveNotices();
}

void VelAudioMixer::remove(VelAudioVoice* voice)
{
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it != voices_.end())
        voices_.erase(it);
}

void VelAudioMixer::detachAll()
{
    // Clearing each voice's backend pointer keeps its destructor and commands away from the closed
    // backend.
    for (VelAudioVoice* voice : voices_)
        voice->detach();
    voices_.clear();
}

size_t VelAudioMixer::mix(float* out, size_t frames)
{
    // out must hold frames * 2 floats.
    std::fill(out, out + frames * 2, 0.0f);
    size_t queued = 0;
    for (VelAudioVoice* voice : voices_) {
        if (voice->lockedState() != VelAudioVoice::Playing)
            continue;
        if (!voice->mixInto(out, frames))
            continue;
        std::lock_guard<std::mutex> hold(noticeLock_);
        // The queue is never grown on the audio thread. When it is full the notice is lost and not
        // counted.
        if (notices_.size() < notices_.capacity()) {
            notices_.push_back(voice->channelId());
            ++queued;
        }
    }
    // Clamped after summing: two voices at 0.8 give 1.6, which becomes 1.0.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return queued;
}

void VelAudioMixer::reserveNotices()
{
    std::lock_guard<std::mutex> hold(noticeLock_);
    notices_.reserve(notices_.size() + voices_.size() + 1);
}

void VelAudioMixer::takeNotices(std::vector<uint64_t>* out)
{
    std::lock_guard<std::mutex> hold(noticeLock_);
    out->insert(out->end(), notices_.begin(), notices_.end());
    notices_.clear();
}

void VelAudioMixer::dropNotices()
{
    std::lock_guard<std::mutex> hold(noticeLock_);
    notices_.clear();
}

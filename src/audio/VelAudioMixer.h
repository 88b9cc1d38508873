// Sums the playing voices into the output and collects the end-of-play
// notices of voices that ran out by themselves. Shared by every backend;
// the voice list is touched only under the device lock, the notice queue
// under its own short lock, so the main thread can take notices while the
// device plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class VelAudioVoice;

class VelAudioMixer {
public:
    // Device lock held. add also makes room for the voice's notice.
    void add(VelAudioVoice* voice);
    void remove(VelAudioVoice* voice);
    // The device is closed: every voice is detached and the list emptied.
    void detachAll();

    // Device lock held. Writes frames of interleaved stereo to out: the sum
    // of the playing voices, each times its gain, clamped to -1..1.
    // Allocates nothing. Returns how many notices it queued.
    size_t mix(float* out, size_t frames);

    // Main thread, device lock held: makes sure a notice can be queued for
    // every voice, so the mixer never has to allocate.
    void reserveNotices();
    // Main thread: moves the queued channel ids to out, oldest first.
    void takeNotices(std::vector<uint64_t>* out);
    void dropNotices();

private:
    std::vector<VelAudioVoice*> voices_;
    std::mutex noticeLock_;
    std::vector<uint64_t> notices_;
};

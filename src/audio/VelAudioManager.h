// The process-wide owner of sound playback: the output backend, the list
// of playing or paused channels (one reference each), the playback
// priorities of effects and music, and the delegate told when a channel
// finishes. End-of-play notices reach it on the main thread through the
// drain hook the platform's loop calls; the priority hook brings the
// display state.
#pragma once

#include <cstdint>
#include <vector>

class VelAudioBackend;
class VelAudioChannel;
class VelAudioDelegate;
class VelSound;

class VelAudioManager {
public:
    using BackendFactory = VelAudioBackend* (*)();

    // 0 when a manager exists already; else 1 once a manager with an open
    // output exists, or -1 (no memory, no output) leaving none.
    static int8_t init();
    static void shutdown();
    static VelAudioManager* instance();
    static int8_t isReady();
    // The backend init opens; null restores the SDL device.
    static void setBackendFactory(BackendFactory factory);
    // Hands every queued end-of-play notice to handleEndMessage while a
    // manager exists.
    static void drainEndOfPlay();

    ~VelAudioManager();
    VelAudioManager(const VelAudioManager&) = delete;
    VelAudioManager& operator=(const VelAudioManager&) = delete;

    // -1 for null; else retains and lists it: 0.
    int8_t addChannel(VelAudioChannel* channel);
    // 0 when not listed; else stops, unlists and releases it: 1.
    int8_t removeChannel(VelAudioChannel* channel);
    // Stops, unlists and releases the channels of the sound in list order,
    // at most max of them unless max is 0; returns how many.
    uint32_t removeChannelsOfSound(VelSound* sound, uint32_t max);
    void removeAllChannels();
    // State -1 does nothing; state 0 also unlists and releases a listed channel.
    void setChannelState(VelAudioChannel* channel, int32_t state);
    void setStateOfAll(int32_t state, bool sfx, bool music);
    void setVolumeOfAll(bool sfx, bool music, float volume);

    void setPriorities(int32_t sfxPriority, int32_t musicPriority);
    void applyPriorities(int32_t sfxPriority, int32_t musicPriority);
    int32_t sfxPriority() const { return sfxPriority_; }
    int32_t musicPriority() const { return musicPriority_; }

    // -1 for id 0; 0 when no listed channel has the id or its voice has not
    // ended by itself since it last started; else the channel is unlisted,
    // the delegate told when the channel asks for it, and the channel
    // released: 1.
    int8_t handleEndMessage(uint64_t id);
    // 1 after telling the delegate, when there is one and the channel asks.
    int8_t notifyDelegate(VelAudioChannel* channel);

    const std::vector<VelAudioChannel*>& channels() const { return channels_; }
    VelAudioBackend* backend() const { return backend_; }

    // Not owned; the owner sets and clears it.
    VelAudioDelegate* delegate = nullptr;

private:
    explicit VelAudioManager(VelAudioBackend* backend);

    // Whether the kind filter takes the channel.
    static bool selects(const VelAudioChannel* channel, bool sfx, bool music);

    VelAudioBackend* backend_ = nullptr;
    std::vector<VelAudioChannel*> channels_;
    int32_t sfxPriority_ = 0;
    int32_t musicPriority_ = 0;
};

// The one manager, or null.
extern VelAudioManager* audioManager;

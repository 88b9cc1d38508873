// Told on the main thread when a channel that asked for it has finished
// playing by itself. The manager never owns a delegate, so it is never
// deleted through this interface.
#pragma once

class VelAudioChannel;

class VelAudioDelegate {
public:
    // The channel is out of the manager's list and still alive.
    virtual void onChannelFinished(VelAudioChannel* channel) = 0;

protected:
    ~VelAudioDelegate() = default;
};

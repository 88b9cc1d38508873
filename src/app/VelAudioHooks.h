// Where the audio layer and the main loop meet: the SDL event type the
// audio layer posts when a voice ends by itself (the loop then runs the
// drain hook, which handles the finished channels), and the playback
// priority that follows the display state (0 inactive, 1 window, 2 full
// screen). The audio layer installs its hooks while its manager exists.
#pragma once

#include <atomic>
#include <cstdint>

class VelAudioHooks {
public:
    using DrainHook = void (*)();
    using PriorityHook = void (*)(int32_t effectsPriority, int32_t musicPriority);

    // 0 until the platform has reserved the type at start-up. Atomic: the
    // audio device's thread reads it.
    static uint32_t endOfPlayEventType() { return eventType_; }
    static void setEndOfPlayEventType(uint32_t type) { eventType_ = type; }

    // Null removes a hook.
    static void setDrainHook(DrainHook hook) { drain_ = hook; }
    static void setPriorityHook(PriorityHook hook) { priority_ = hook; }

    static void drain()
    {
        if (drain_)
            drain_();
    }
    static void setPriorities(int32_t priority)
    {
        if (priority_)
            priority_(priority, priority);
    }

private:
    static inline std::atomic<uint32_t> eventType_ = 0;
    static inline DrainHook drain_ = nullptr;
    static inline PriorityHook priority_ = nullptr;
};

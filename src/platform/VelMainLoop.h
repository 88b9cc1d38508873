// The program's only loop: sleeps until the frame deadline or an event,
// runs one frame per tick paced to the display's refresh period (measured
// from the tick's deadline on the monotonic clock, so neither a late
// wake-up nor a slow frame stretches the period, and an overrun is followed
// at once by the next tick), shows the frames it draws one period apart, or
// one a blank apart while the swap waits for the display's vertical blank,
// and turns window events into calls of the application's input
// operations.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/VelKey.h"
#include "platform/VelSwapLog.h"
#include "platform/VelSwapPacing.h"

class VelPlatform;

class VelMainLoop {
public:
    explicit VelMainLoop(VelPlatform& platform);

    // Runs until a quit request, the window's close button, the break
    // signal or the end of the applications.
    void run();
    // One timer tick; non-zero ends the loop.
    int16_t frameTick();
    // One frame; 1 ends the loop.
    int16_t frame();
    // Handles one batch of events; 1 when a quit was requested.
    int16_t handleEvents(const SDL_Event* events, size_t count);

    // 0, or -3 when the clock cannot be read.
    int32_t openTimer();
    void closeTimer();
    // Starts one period from now unless a tick is already due.
    void startTimerIfIdle();
    void abortTimer() { timerPending_ = false; }
    bool isTimerPending() const { return timerPending_; }
    // When the next tick is due, in monotonic microseconds.
    uint64_t deadline() const { return deadline_; }
    // The monotonic time the current tick started.
    uint64_t frameTimeStamp() const { return frameTimeStamp_; }

private:
    // Handles first (when given) and every event queued behind it as one
    // batch; 1 when a quit was requested.
    int16_t handleQueuedEvents(const SDL_Event* first);
    void handleKey(const SDL_Event* events, size_t count, size_t* index, bool* quit);
    void handleWindowEvent(const SDL_WindowEvent& event, bool* quit);
    void swapBuffers();
    // Sleeps until the current frame's time on screen.
    void waitToPresent();

    VelPlatform& platform_;
    bool timerOpen_ = false;
    bool timerPending_ = false;
    uint64_t deadline_ = 0;
    uint64_t frameTimeStamp_ = 0;
    uint64_t due_ = 0;  // when the current tick was due
    uint64_t presentAt_ = 0;  // when the last frame was due on screen
    bool swapped_ = false;  // the current tick showed a frame
    VelKey lastKey_;
    VelSwapLog swapLog_;
    VelSwapPacing pacing_;
    std::vector<SDL_Event> batch_;
};

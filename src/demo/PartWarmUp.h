// Plays a part's frames while the show loads, out of sight, so that the GL
// driver generates its code for every state the part draws with (lit
// vertex colours, overlays, particles, text, the application's fader) before
// the part is shown rather than on the frame that first needs it. The part
// runs on its own copies of its resources, loaded by a resource manager of
// its own with meshes nothing else shares, and draws through a one-pixel
// scissor into the back buffer, which is cleared afterwards and never
// shown. The shared resources, the current activity and camera, the random
// sequence and the GL state are left as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class VelActivity;

class PartWarmUp {
public:
    // The first frames at the show's frame rate, as the part starts; then
    // coarse steps through the rest of the part for what comes later.
    static constexpr uint32_t kFirstFrames = 3;
    static constexpr double kFirstStep = 1.0 / 60.0;
    static constexpr double kLaterStep = 1.0;

    // Plays part (a new part object, not current; released here) for the
    // seconds on copies of the resource group (a count, then indices);
    // overlay draws after each frame what the application draws over a
    // part. takenOnDemand, when given, receives the indices of the
    // resources the part took itself outside its group; laterStep replaces
    // kLaterStep. The number of frames drawn; 0 when the copies cannot be
    // made.
    static uint32_t run(VelActivity* part, const uint32_t* group, double seconds,
                        const std::function<void()>& overlay, std::vector<uint32_t>* takenOnDemand = nullptr,
                        double laterStep = kLaterStep);

    // Clips what is drawn next to one pixel: a frame played out of sight
    // runs as on screen without the cost of filling it. The UI's clipping
    // turns the scissor off after it, so again before each drawing.
    static void clipToOnePixel();
};

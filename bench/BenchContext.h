// The GL context the frame benchmarks draw in: a hidden window with a GL 2.1
// compatibility context (SDL's offscreen driver unless SDL_VIDEODRIVER names
// another). The first call opens it and prints the lines that say what the
// figures were measured on: GL renderer and version, size, LP_NUM_THREADS.
#pragma once

// False when SDL or the context cannot be had; later calls answer the same.
// Swaps do not wait for a display refresh.
bool openBenchContext(int width, int height);
// Shows the back buffer, as a program does at the end of a frame.
void swapBenchContext();

// Real time for a window run: the step each frame advances the game by, and
// the wait that keeps frames to their interval where vsync does not block.
#pragma once
#include <chrono>

namespace lumora::desktop {

// Seconds since the last tick (the first: since it was made). A stall (a
// debugger, a dragged window) counts as a quarter second at most.
class RealTimeStep {
public:
    double tick();

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Sleeps out what is left of a frame of `interval` seconds; a frame that ran
// over its budget starts the count afresh instead of hurrying the next ones.
class FramePacer {
public:
    void wait(double interval);

private:
    std::chrono::steady_clock::time_point next_;
};

}  // namespace lumora::desktop

/*
 * Measures real frame steps and sleeps out frames, with one steady-clock time point kept between
 * calls.
 */
#include "desktop/Pacing.h"

#include <algorithm>
#include <thread>

namespace lumora::desktop {

double RealTimeStep::tick()
{
    auto now = std::chrono::steady_clock::now();
    double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.25);
    last_ = now;
    return dt;
}

void FramePacer::wait(double interval)
{
    using namespace std::chrono;
    auto budget = duration_cast<steady_clock::duration>(duration<double>(interval));
    auto now = steady_clock::now();
    // With a 16 ms budget, arriving 5 ms past next_ sleeps 11; arriving 20 past sleeps a full 16.
    next_ = now - next_ > budget ? now + budget : next_ + budget;
    std::this_thread::sleep_until(next_);
}

}  // namespace lumora::desktop

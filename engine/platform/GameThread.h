// Work handed to the game's thread from any other: the platform side answers on
// threads of its own (a paid-out video arrives on the phone's UI thread), and
// the game's state is touched on the game's thread only. Posted work runs at
// the start of the next frame, in the order it was posted.
//
// The game's thread is the one that handed the director its backends.
#pragma once
#include <cstddef>
#include <functional>

namespace lum {

void adoptGameThread();  // Director::setBackends
bool onGameThread();
// Runs `work` at once on the game's thread; from any other, posts it.
void runOnGameThread(std::function<void()> work);
// The game's thread: runs what was posted (also what posted work posts, next
// time). Director::mainLoop calls it first; a platform layer also calls it
// before the launch, for what its platform side wrote while starting.
size_t runPostedWork();

}  // namespace lum

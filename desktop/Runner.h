// The desktop platform layer: sets up the backends, the settings store and the
// platform stand-in, calls the start hook and the lifecycle, and drives the
// frame loop, in a window (real time) or headless (a virtual clock of exactly
// 1/60 s a frame, as fast as the machine goes) with a script.
//
// Launch, in order: options and script checked (a bad one: exit 2, nothing
// run) -> trace, seed, backends -> settings store -> what the platform side
// writes before launch ("PackageNameKestrel", "scaleRate", "banner_pos_top")
// -> the platform stand-in -> start hook -> initGLContextAttrs() -> window ->
// didFinishLaunching() -> (--scene) the named screen replaces the splash ->
// frames.
#pragma once
#include <string>
#include <vector>

namespace lumora::desktop {

// The whole program: returns the exit status (0 done, 1 a failure to start,
// 2 a bad command line or script, 3 the monkey found a broken invariant).
int runLumora(const std::vector<std::string>& args);

}  // namespace lumora::desktop

// What the desktop keeps of its window in desktop.json, beside the family's
// choices (corner/DesktopFile.h reads and checks every value; one that is
// damaged or cannot be is one line and its default):
//   "window_width", "window_height"  its size as a window, 48 ... 16384 pixels
//   "window_x", "window_y"           its top left corner inside its frame
//   "fullscreen"                     whether it was full screen
// Size and corner are those of the window neither full screen nor maximised;
// the pair is kept only whole.
#pragma once
#include "corner/DesktopFile.h"
#include "engine/backends/sdl/SdlPlatform.h"

namespace lumora::desktop {

lum::sdl::WindowPlace readKeptWindow(const corner::DesktopFile& file);
// Writes what differs from `was` (what the run read).
void keepWindow(corner::DesktopFile& file, const lum::sdl::WindowPlace& was, const lum::sdl::WindowPlace& now);

}  // namespace lumora::desktop

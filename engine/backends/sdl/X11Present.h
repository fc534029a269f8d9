// Presenting a part of an X11 window's back buffer, and whether a window
// manager frames the windows (private to the SDL backend).
#pragma once
#include "engine/backends/sdl/SdlPlatform.h"

struct SDL_Window;

namespace lum::sdl {

// The window's boxes shown without a swap, where its context is GLX's and
// has the copy-sub-buffer extension; empty elsewhere. The context must be current.
ShowBoxes x11ShowBoxes(SDL_Window* window);

// Whether the window is on an X11 display with a window manager (which puts a
// frame around it and says how wide once it is mapped).
bool x11WindowManaged(SDL_Window* window);

}  // namespace lum::sdl

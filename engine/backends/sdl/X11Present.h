// Presenting a part of an X11 window's back buffer (private to the SDL backend).
#pragma once
#include "engine/backends/sdl/SdlPlatform.h"

struct SDL_Window;

namespace lum::sdl {

// The window's boxes shown without a swap, where its context is GLX's and
// has the copy-sub-buffer extension; empty elsewhere. The context must be current.
ShowBoxes x11ShowBoxes(SDL_Window* window);

}  // namespace lum::sdl

// The GL renderer over an SDL window's OpenGL ES 2 context (private to the SDL
// backend; the window hands it out through Window::createRenderer()).
#pragma once
#include <memory>

#include "engine/backends/sdl/SdlPlatform.h"

struct SDL_Window;

namespace lum::sdl {

// The context of `window` must be current; it stays current for the renderer's life.
std::unique_ptr<Renderer> createGlRenderer(SDL_Window* window, const RendererOptions& o);
// Before the window's buffers are swapped: the frame held by its renderer is
// drawn where it changed. False when there is nothing to swap: nothing
// changed, or the changes were shown without a swap.
bool presentFrame(SDL_Window* window);
// The window must show its whole picture again at the next present.
void frameExposed(SDL_Window* window);

}  // namespace lum::sdl

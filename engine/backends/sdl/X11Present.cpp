// Showing only the changed boxes of a GLX window: the copy-sub-buffer
// extension puts a rectangle of the back buffer on screen and leaves the back
// buffer as it is. A still picture with one wiggling button then costs the
// button's pixels, where a swap would send the whole window (and leave a back
// buffer whose pixels must be put back before the next partial frame).
#include "engine/backends/sdl/X11Present.h"

#include <SDL2/SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__ANDROID__)
#include <EGL/egl.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstring>

#include "engine/backends/sdl/Extensions.h"

namespace lum::sdl {

namespace {

using QueryExtensionsString = const char* (*)(Display*, int);
using GetCurrentContext = void* (*)();
using CopySubBuffer = void (*)(Display*, ::Window, int, int, int, int);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                  unsigned long*, unsigned char**);
using Free = int (*)(void*);

}  // namespace

ShowBoxes x11ShowBoxes(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return {};
    // SDL may have made an EGL context on X11; the extension is GLX's.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    auto current = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto query = reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!current || !query || !copy || !current()) return {};
    Display* display = info.info.x11.display;
    if (!extensionListed(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return {};
    const ::Window drawable = info.info.x11.window;  // SDL's GLX drawable is the window itself
    return [display, drawable, copy](const std::vector<PixelBox>& boxes) {
        for (const PixelBox& b : boxes)
            if (!b.empty()) copy(display, drawable, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    };
}

bool x11WindowManaged(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Xlib as SDL loaded it (the game links no X library of its own).
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
    bool managed = false;
    // An EWMH window manager names a window of its own on the root.
    Display* display = info.info.x11.display;
    if (internAtom && getProperty && xfree)
        if (const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True); check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            const int got = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &after, &data);
            managed = got == Success && type == XA_WINDOW && items == 1;
            if (data) xfree(data);
        }
    SDL_UnloadObject(xlib);
    return managed;
}

}  // namespace lum::sdl

#else

namespace lum::sdl {

ShowBoxes x11ShowBoxes(SDL_Window*) { return {}; }
bool x11WindowManaged(SDL_Window*) { return false; }

}  // namespace lum::sdl

#endif

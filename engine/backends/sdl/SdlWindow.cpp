// The desktop window: SDL2 with an OpenGL ES 2 context of the app's attributes.
// The 768 x 1024 design canvas covers the rectangle of the drawable that the
// render view's policy gives (all of it on a phone, 3 : 4 with bars on the
// desktop), and the mouse is mapped back through the same rectangle. With no display (or when
// asked) it runs on SDL's offscreen driver over an EGL pbuffer, where presenting
// costs nothing and screenshots read the same pixels a window would show.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Director.h"
#include "engine/backends/sdl/Extensions.h"
#include "engine/backends/sdl/GlRenderer.h"
#include "engine/backends/sdl/RasterThreads.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/X11Present.h"
#include "engine/platform/Application.h"

namespace lum::sdl {

namespace {

bool hasDisplay()
{
#ifdef __ANDROID__
    return true;  // the phone's screen, with no display variable
#endif
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// "DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0 or DISPLAY=:1" for a message.
std::string displayName()
{
    std::string out;
    for (const char* v : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) out += (out.empty() ? "" : " or ") + std::string(v) + "=" + d;
    return out;
}

// How old the back buffer is, where the context is EGL's and has the
// extension that says so (most phones; not GLX, not Mesa's pbuffers).
std::function<int()> eglBufferAge()
{
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return {};
    if (!extensionListed(eglQueryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age")) return {};
    return [display] {
        EGLint age = 0;
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age)) return 0;
        return static_cast<int>(age);
    };
}

// The render view's canvas rectangle in a drawable of w x h pixels.
PixelBox canvasBox(int w, int h)
{
    const RenderView* view = Director::get().view();
    if (!view) return {0, 0, w, h};
    const Rect c = view->canvasIn({static_cast<float>(w), static_cast<float>(h)});
    const int x = static_cast<int>(c.minX()), y = static_cast<int>(c.minY());
    return {x, y, x + static_cast<int>(c.size.width), y + static_cast<int>(c.size.height)};
}

// --- where a desktop window opens ---

// The display holding the point, or -1.
int displayAt(int x, int y)
{
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return i;
    }
    return -1;
}

// The largest 3 : 4 size inside w x h: the canvas's own size times the largest
// whole number that fits (pixels stay crisp), or where not even once fits, as
// large as fits.
SDL_Point fitCanvas(int w, int h)
{
    const int dw = static_cast<int>(kDesignSize.width), dh = static_cast<int>(kDesignSize.height);
    if (int k = std::min(w / dw, h / dh); k >= 1) return {dw * k, dh * k};
    const int m = std::max(1, std::min(w / 3, h / 4));
    return {3 * m, 4 * m};
}

// Places a window just shown (its frame now known): the kept size and corner
// where they still fit a screen, else the fitted size centred on the usable
// desktop. Returns where it is.
WindowPlace placeWindow(SDL_Window* window, const WindowPlace& kept)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    // The title bar must be on a screen to be reached.
    int display = kept.positioned && kept.width > 0 ? displayAt(kept.x + kept.width / 2, kept.y - top / 2) : -1;
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0)
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &usable);
    const int roomW = std::max(1, usable.w - left - right), roomH = std::max(1, usable.h - top - bottom);
    WindowPlace p = kept;
    if (p.width <= 0 || p.width > roomW || p.height > roomH) {
        const SDL_Point size = fitCanvas(roomW, roomH);
        p.width = size.x;
        p.height = size.y;
        display = -1;  // a new size: centred
    }
    if (display < 0) {
        p.positioned = true;
        p.x = usable.x + left + (roomW - p.width) / 2;
        p.y = usable.y + top + (roomH - p.height) / 2;
    }
    SDL_SetWindowSize(window, p.width, p.height);
    SDL_SetWindowPosition(window, p.x, p.y);
    if (p.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return p;
}

class SdlWindow : public Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext c, std::optional<WindowPlace> place) : window_(w), context_(c), place_(place)
    {}
    ~SdlWindow() override
    {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<Renderer> createRenderer(const RendererOptions& o) override
    {
        RendererOptions options = o;
        if (options.redrawChangesOnly && !options.bufferAge && !options.showBoxes) {
            options.showBoxes = x11ShowBoxes(window_);
            if (!options.showBoxes) options.bufferAge = eglBufferAge();
        }
        if (!options.canvasIn) options.canvasIn = canvasBox;
        return createGlRenderer(window_, options);
    }

    WindowEvents poll(InputQueue& input) override
    {
        WindowEvents out;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !down_) {
                    down_ = true;
                    input.pushTouch(TouchPhase::Began, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (down_) input.pushTouch(TouchPhase::Moved, 0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && down_) {
                    down_ = false;
                    input.pushTouch(TouchPhase::Ended, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                const bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                if (place_ && !e.key.repeat && (k == SDLK_F11 || altEnter)) toggleFullscreen();
                break;
            }
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F11 && place_) break;  // full screen, on the key's press
                if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) input.pushKey(kKeyBack);
                else if (k >= SDLK_F1 && k <= SDLK_F12) out.functionKeys.push_back(static_cast<int>(k - SDLK_F1) + 1);
                else if (k == SDLK_m) out.soundKeys.push_back('m');
                else if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) out.soundKeys.push_back('+');
                else if (k == SDLK_MINUS || k == SDLK_KP_MINUS) out.soundKeys.push_back('-');
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!background_) {
                        background_ = true;
                        out.background = true;
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (background_) {
                        background_ = false;
                        out.foreground = true;
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    frameExposed(window_);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    noteWindowed();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A finger cannot leave the screen half-way: a drag out of the window ends.
                    if (down_) {
                        down_ = false;
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        input.pushTouch(TouchPhase::Cancelled, 0, toDesign(x, y));
                    }
                    break;
                default:
                    break;
                }
                break;
            default:
                break;
            }
        }
        return out;
    }

    void present() override
    {
        if (presentFrame(window_)) SDL_GL_SwapWindow(window_);  // false also when shown without a swap
    }
    void finish() override { glFinish(); }
    std::string describe() const override
    {
        auto str = [](GLenum name) {
            const GLubyte* s = glGetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
        };
        return std::string("video=") + SDL_GetCurrentVideoDriver() + " vendor=" + str(GL_VENDOR) +
               " renderer=" + str(GL_RENDERER) + " version=" + str(GL_VERSION);
    }

    Size drawableSize() const override
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    WindowPlace place() const override
    {
        WindowPlace p = place_.value_or(WindowPlace{});
        p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        return p;
    }

private:
    void toggleFullscreen()
    {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // The window's size and corner as a window: what full screen and
    // maximised return to, and what the next run opens at.
    void noteWindowed()
    {
        if (!place_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) return;
        SDL_GetWindowSize(window_, &place_->width, &place_->height);
        SDL_GetWindowPosition(window_, &place_->x, &place_->y);
        place_->positioned = true;
    }

    // Window points (origin top left) -> design canvas (origin bottom left),
    // through the drawable's pixels.
    Vec2 toDesign(int x, int y) const
    {
        int w = 1, h = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        const float px = static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(std::max(w, 1));
        const float py = static_cast<float>(y) * static_cast<float>(ph) / static_cast<float>(std::max(h, 1));
        const Size frame{static_cast<float>(std::max(pw, 1)), static_cast<float>(std::max(ph, 1))};
        if (const RenderView* view = Director::get().view()) return view->frameToDesign(frame, px, py);
        return {px * kDesignSize.width / frame.width, kDesignSize.height - py * kDesignSize.height / frame.height};
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    std::optional<WindowPlace> place_;  // a desktop window's, as a window
    bool down_ = false;
    bool background_ = false;
};

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& o, std::string& error)
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool userChose = chosen && *chosen;
    if (o.offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (userChose) {
        // The user's choice (SDL_VIDEODRIVER=offscreen runs a window unseen).
    } else if (!hasDisplay()) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    } else {
        // Only the display named: SDL would otherwise go on to drivers that
        // open no window anyone sees.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", wayland && *wayland ? "wayland,x11" : "x11", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        if (!o.offscreen && !userChose) error = displayName() + " cannot be reached (" + error + ")";
        return nullptr;
    }
    const GLContextAttrs a = Application::glContextAttrs();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    Uint32 flags = SDL_WINDOW_OPENGL | (o.fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = o.width, height = o.height;
    if (o.place) {
        // Placed once its frame is known (then full screen if it was: leaving
        // full screen returns to that place).
        flags |= SDL_WINDOW_HIDDEN;
        if (o.place->width > 0) {
            width = o.place->width;
            height = o.place->height;
        }
        if (o.place->positioned) {
            x = o.place->x;
            y = o.place->y;
        }
    }
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), x, y, width, height, flags);
    if (!w) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        error = std::string("GL context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, c);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER)); r && std::strstr(r, "llvmpipe"))
        holdRasterWorkersApart();
    std::optional<WindowPlace> place;
    if (o.place) {
        SDL_ShowWindow(w);
        // The frame's edges come a moment after the window is mapped; without
        // them a window that fills the desktop would put its bottom below it.
        if (x11WindowManaged(w)) {
            int top = 0;
            for (auto until = SDL_GetTicks64() + 2000; top == 0 && SDL_GetTicks64() < until; SDL_Delay(5)) {
                SDL_PumpEvents();
                SDL_GetWindowBordersSize(w, &top, nullptr, nullptr, nullptr);
            }
        }
        place = placeWindow(w, *o.place);
    }
    return std::make_unique<SdlWindow>(w, c, place);
}

}  // namespace lum::sdl

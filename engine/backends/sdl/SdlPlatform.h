// The desktop backends over SDL2 and OpenGL ES 2: the window with its GL
// context, the GL renderer, text through SDL_ttf and sound through SDL_mixer.
// Everything SDL/GL stays behind this header.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/core/FrameDamage.h"
#include "engine/event/Events.h"

namespace lum::sdl {

// Where a desktop window is: its size and top left corner (screen pixels, the
// corner inside its frame) as a window, neither full screen nor maximised, and
// whether it is full screen.
struct WindowPlace {
    int width = 0, height = 0;  // 0: none known
    bool positioned = false;
    int x = 0, y = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

struct WindowOptions {
    std::string title = "Lumora";
    int width = 768, height = 1024;  // the window's first size; it may be resized
    // A desktop window, resizable, that opens where it was (a size or corner
    // that no longer fits a screen is left out), else at the largest 3 : 4
    // size that fits the usable desktop (768 x 1024, or a whole multiple of it
    // where the desktop has room for that), centred on it. F11 and Alt+Enter
    // toggle full screen. Instead of width and height.
    std::optional<WindowPlace> place = std::nullopt;
    // SDL's offscreen driver over EGL: no display needed. Otherwise a display
    // (DISPLAY or WAYLAND_DISPLAY) must be reachable, or there is no window.
    bool offscreen = false;
    bool vsync = true;
    bool fullscreen = false;  // a phone: the whole screen, system bars hidden (immersive)
};

// Puts these boxes of the back buffer on screen (window pixels, origin bottom left).
using ShowBoxes = std::function<void(const std::vector<PixelBox>&)>;

struct RendererOptions {
    // Leave out the tiles of large images and render targets that hold nothing
    // to draw (the pixels stay the same; off only to compare against).
    bool skipBlankTiles = true;
    // Sample nearest, not linearly, where pixel centres fall on texel centres
    // (the same pixels; off only to compare against).
    bool nearestOnTexelCentres = true;
    // Leave out what later opaque pictures paint over, and draw a background
    // only around them (the same pixels; off only to compare against).
    bool hideCovered = true;
    // Present only frames that differ from the picture shown, drawing only where
    // they differ (off: every frame drawn in full, as the frame workloads measure).
    bool redrawChangesOnly = true;
    // How many presents ago the back buffer's picture was shown (0: unknown),
    // when the platform can tell. With it the changes are drawn into the back
    // buffer itself; without, into a kept copy of the picture that each present
    // shows. The window asks EGL when it has the buffer-age extension.
    std::function<int()> bufferAge;
    // Shows boxes of the back buffer on screen and leaves the back buffer as it
    // is (X11's copy-sub-buffer), when the platform can: then nothing is
    // swapped, the back buffer always holds the picture shown, and a frame
    // sends only the pixels it changed. The window asks GLX for it.
    ShowBoxes showBoxes;
    // Tests: every present also draws the whole frame aside and compares (stats).
    bool checkFrames = false;
    // Where the canvas lies in a window of these pixels (the rest is bars of
    // the frame's clear colour); empty: all of it. The window asks the render view.
    std::function<PixelBox(int width, int height)> canvasIn;
};

// What one poll of the window's events brought besides touches and keys.
struct WindowEvents {
    bool quit = false;
    bool background = false;        // minimised / hidden
    bool foreground = false;        // restored
    std::vector<int> functionKeys;  // 1 ... 12 for F1 ... F12 released
    // The sound keys released: 'm' (mute), '+' and '-' (also '=' and the keypad's).
    std::vector<char> soundKeys;
};

class Window {
public:
    // A window with a GL context from Application::glContextAttrs(); null and a
    // message when it cannot be made.
    static std::unique_ptr<Window> create(const WindowOptions& o, std::string& error);
    virtual ~Window() = default;
    // The GL renderer drawing into this window's context. Call once.
    virtual std::unique_ptr<Renderer> createRenderer(const RendererOptions& o = {}) = 0;
    // Mouse = first touch in design units (origin bottom left, through the canvas's rectangle),
    // Esc / Backspace / a phone's back key = the back key (kKeyBack), into `input`.
    virtual WindowEvents poll(InputQueue& input) = 0;
    // Shows the frame drawn; when the renderer drew only changes and the frame
    // changed nothing, nothing is drawn and nothing shown.
    virtual void present() = 0;
    virtual Size drawableSize() const = 0;
    // Where a desktop window is now, for the next run to open there.
    virtual WindowPlace place() const = 0;
    // Waits until the GPU has drawn all that was sent (benchmarks time whole frames).
    virtual void finish() = 0;
    // "video=DRIVER vendor=... renderer=... version=..." of the window's context.
    virtual std::string describe() const = 0;
};

// Text through SDL_ttf (FreeType with HarfBuzz). Needs no window.
std::unique_ptr<TextRasterizer> createTextRasterizer();
// Sound through SDL_mixer; falls back to SDL's dummy driver (and says so once)
// when no sound device opens.
std::unique_ptr<AudioDevice> createAudioDevice();
// What such a device's music track plays, for tests: whether it plays (paused
// counts), is paused, the id of the effect streamed there (-1 for music or
// nothing) and the volume it plays at, 0 ... 1. Empty for any other device.
struct SoundTrack {
    bool playing = false;
    bool paused = false;
    int effect = -1;
    float volume = 0.0f;
};
SoundTrack soundTrack(const AudioDevice& device);
// 0 (silent) ... 1 (as the game plays it) over everything the device plays.
void setMasterGain(float gain);

}  // namespace lum::sdl

// The monkey: `lumora --headless --monkey N --seed S` plays N random events
// across the whole app from launch, the way a small child would: taps and drags
// aimed mostly at what the screen shows (buttons, grid cells, keys), but also
// anywhere and on the edges, several fingers at once, bursts of taps inside one
// frame, cancelled touches, back and other keys, trips to the background,
// platform-side writes ("AllowApplovin", "scaleRate", "banner_pos_top") and
// waits from one frame to several seconds. When a screen has not been entered
// for a long while it steers there (selection arrows and buttons, back key and
// the exit popup's yes), so a long run keeps reaching every screen. A back key
// on the title menu closes the app; the monkey then starts it again.
//
// Checked as it goes (each failure one line "monkey: broken: WHAT at T"):
//   - input is never off for more than 2 s of running time unless a timer that
//     ends by itself or a scene change is pending (and never for 20 s at all);
//   - on every entry to the selection screen no node is alive outside it, its
//     tree has the size of its first entry, and the textures made outside the
//     file cache (labels, drawing canvases) are back to their first level;
//   - after every event the settings file parses and holds what the store holds.
// Crashes and sanitizer reports end the process: no summary line then. The
// same seed gives the same events and so, byte for byte, the same trace.
//
// The summary is the last line on standard output:
//   monkey: events=N seconds=S screens=NAME:COUNT,... broken=K
// with every screen class and how often it was entered (0 included).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/Engine.h"

namespace lumora::desktop {

// What the runner does for the monkey.
struct MonkeyHost {
    std::function<bool()> frame;  // one frame of 1/60 s; false once the app has closed
    std::function<void()> background, foreground;
    std::function<bool()> relaunch;  // the app started afresh after it closed; false if it cannot
};

class Monkey {
public:
    Monkey(long long events, uint64_t seed);
    ~Monkey();

    // Goes in front of the renderer before launch: counts the textures that it
    // makes and frees (the monkey draws every frame through it).
    std::unique_ptr<lum::Renderer> countTextures(std::unique_ptr<lum::Renderer> inner);

    // Plays the events from the current (just launched) state; the broken lines
    // and the summary go to `out`. Returns the number of failed checks.
    int run(const MonkeyHost& host, std::FILE* out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::desktop

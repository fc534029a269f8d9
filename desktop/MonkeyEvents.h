// The monkey's events, the way a small child would play: taps and drags aimed
// mostly at what the screen shows, but also anywhere and on the edges, several
// fingers, bursts of taps inside one frame, cancelled touches, a finger held
// across other events, keys, trips to the background, platform-side writes and
// waits; and, for a screen not entered for long, steps steered towards it.
// The events come from a generator of their own, seeded from --seed, so the
// game's own draws (hints, letters) stay what the seed makes them and a run
// repeats exactly.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lumora::desktop {

// Every screen class, in the order the summary lists them: the monkey's own
// list, not the game's table (app/ScreenTable.h), so a screen missing from the
// table shows as one that is never reached. A deliberate second opinion: write
// a new screen here by hand, do not derive this from the table.
inline constexpr std::array<std::string_view, 13> kMonkeyScreens{
    "StartScreen", "MainScreen", "LevelScreen", "Level1", "Level2", "Level3",  "Level4",
    "Level5",      "Level6",     "Level7",      "Level8", "Level9", "Level10",
};

class MonkeyEvents {
public:
    struct Host {
        std::function<bool()> step;  // one frame, checked; false once the app has closed
        std::function<void()> background, foreground;
    };
    MonkeyEvents(uint64_t seed, Host host);
    ~MonkeyEvents();

    // One event from the current state. `done`: the events played before it;
    // `lastEntered`: the event at which each screen class was last entered.
    // False if the app closed during it.
    bool playOne(long long done, const std::map<std::string, long long>& lastEntered);

    // The app started again: no finger down, in the foreground.
    void relaunched();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::desktop

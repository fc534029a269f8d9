// The desktop's own sound keys, for the parent at the keyboard: M mutes and
// unmutes, + and - step the volume (ten steps). They scale the whole output
// (the audio backend's master gain) over the game's own volumes, which stay as
// the game sets them. The choice is kept in the desktop's own settings file
// (desktop.json beside the game's settings.json, not in the game's store) and
// shown for a moment over the game.
#pragma once
#include <chrono>
#include <string>

#include "engine/Engine.h"

namespace lumora::desktop {

class SoundControl {
public:
    static constexpr int kSteps = 10;

    // `path` "": kept in memory only. Applies what the file holds.
    explicit SoundControl(const std::string& path);

    // 'm', '+' or '-'.
    void press(char key);

    int level() const { return level_; }  // 0 ... kSteps
    bool muted() const { return muted_; }
    // What the backend multiplies the output by: 0 muted, else (level/steps)^2,
    // so that each step sounds about as big as the last.
    float gain() const;

    // Over the frame, for a moment after a key: the speaker and the steps.
    void drawOver(lum::Renderer& r) const;

private:
    void apply();

    lum::Settings store_;
    int level_ = kSteps;
    bool muted_ = false;
    std::chrono::steady_clock::time_point shownUntil_{};
};

}  // namespace lumora::desktop

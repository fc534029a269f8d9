// The desktop's own sound keys, for the parent at the keyboard: M mutes and
// unmutes, + and - step the volume (ten steps). They change the same choices
// as the grown-ups' corner (corner/Choices.h: kept in desktop.json, never in
// the game's store), and show the level for a moment over the game.
#pragma once
#include <chrono>

#include "corner/Choices.h"
#include "engine/Engine.h"

namespace lumora::desktop {

class SoundControl {
public:
    explicit SoundControl(corner::Choices& choices) : choices_(choices) {}

    // 'm', '+' or '-'.
    void press(char key);

    // Over the frame, for a moment after a key: the speaker and the steps.
    void drawOver(lum::Renderer& r) const;

private:
    corner::Choices& choices_;
    std::chrono::steady_clock::time_point shownUntil_{};
};

}  // namespace lumora::desktop

#include "desktop/SoundControl.h"

namespace lumora::desktop {

namespace {

constexpr auto kShown = std::chrono::milliseconds(1500);

constexpr lum::Color4 kPanel{20, 20, 28, 210};
constexpr lum::Color4 kInk{255, 255, 255, 255};
constexpr lum::Color4 kDim{110, 110, 120, 255};
constexpr lum::Color4 kMutedInk{235, 70, 60, 255};

}  // namespace

void SoundControl::press(char key)
{
    if (key == 'm') choices_.toggleMute();
    else if (key == '+') choices_.louder();
    else if (key == '-') choices_.quieter();
    else return;
    shownUntil_ = std::chrono::steady_clock::now() + kShown;
}

void SoundControl::drawOver(lum::Renderer& r) const
{
    if (std::chrono::steady_clock::now() >= shownUntil_) return;
    // Design units, origin bottom left: a panel near the top, centred.
    const float w = 360, h = 90;
    const float x = (lum::kDesignSize.width - w) / 2, y = lum::kDesignSize.height - h - 40;
    r.drawRect({x, y, w, h}, kPanel);
    // The speaker: a box and a cone of growing strips.
    const bool muted = choices_.muted();
    const int steps = corner::Choices::kSteps;
    lum::Color4 speaker = muted ? kMutedInk : kInk;
    r.drawRect({x + 24, y + 35, 14, 20}, speaker);
    for (int i = 0; i < 8; ++i) {
        float grow = 4.0f * static_cast<float>(i);
        r.drawRect({x + 38 + 3.0f * static_cast<float>(i), y + 35 - grow / 2, 3, 20 + grow}, speaker);
    }
    if (muted) {
        // A cross beside the speaker.
        for (int i = 0; i < 12; ++i) {
            float t = static_cast<float>(i) * 3;
            r.drawRect({x + 70 + t, y + 27 + t, 5, 5}, kMutedInk);
            r.drawRect({x + 70 + t, y + 60 - t, 5, 5}, kMutedInk);
        }
    }
    // The steps, rising; the ones up to the level lit (dim when muted).
    for (int i = 0; i < steps; ++i) {
        float bh = 14 + 5.0f * static_cast<float>(i);
        lum::Color4 c = i < choices_.level() && !muted ? kInk : kDim;
        r.drawRect({x + 120 + 22.0f * static_cast<float>(i), y + 20, 14, bh}, c);
    }
    r.endFrame();
}

}  // namespace lumora::desktop

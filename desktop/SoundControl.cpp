#include "desktop/SoundControl.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/backends/sdl/SdlPlatform.h"

namespace lumora::desktop {

namespace {

constexpr auto kShown = std::chrono::milliseconds(1500);
constexpr const char* kVolumeKey = "volume";  // 0 ... 1 in steps of 1/kSteps
constexpr const char* kMutedKey = "muted";

constexpr lum::Color4 kPanel{20, 20, 28, 210};
constexpr lum::Color4 kInk{255, 255, 255, 255};
constexpr lum::Color4 kDim{110, 110, 120, 255};
constexpr lum::Color4 kMutedInk{235, 70, 60, 255};

}  // namespace

SoundControl::SoundControl(const std::string& path)
{
    // A file that cannot be the store (a folder, a symlink loop) is said, and
    // the sound starts at its defaults, kept in memory.
    if (std::string error; !store_.open(path, &error)) lum::logPrint(lum::kGameLogTag, "%s", error.c_str());
    // A value of the wrong type or out of range is said and the default kept:
    // reading it as 0 would silence the game.
    const auto& values = store_.values();
    if (auto it = values.find(kVolumeKey); it != values.end()) {
        const double* v = std::get_if<double>(&it->second);
        if (v && *v >= 0 && *v <= 1) level_ = static_cast<int>(std::lround(*v * kSteps));
        else lum::logPrint(lum::kGameLogTag, "settings: desktop.json: volume is not a number from 0 to 1; full volume");
    }
    if (auto it = values.find(kMutedKey); it != values.end()) {
        if (const bool* v = std::get_if<bool>(&it->second)) muted_ = *v;
        else lum::logPrint(lum::kGameLogTag, "settings: desktop.json: muted is not true or false; not muted");
    }
    lum::sdl::setMasterGain(gain());
}

float SoundControl::gain() const
{
    if (muted_) return 0;
    float share = static_cast<float>(level_) / kSteps;
    return share * share;
}

void SoundControl::press(char key)
{
    if (key == 'm') {
        muted_ = !muted_;
    } else if (key == '+') {
        muted_ = false;
        level_ = std::min(level_ + 1, kSteps);
    } else if (key == '-') {
        level_ = std::max(level_ - 1, 0);
    } else {
        return;
    }
    apply();
}

void SoundControl::apply()
{
    lum::sdl::setMasterGain(gain());
    store_.platformSetFloat(kVolumeKey, static_cast<float>(level_) / kSteps);
    store_.platformSetBool(kMutedKey, muted_);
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
    lum::Color4 speaker = muted_ ? kMutedInk : kInk;
    r.drawRect({x + 24, y + 35, 14, 20}, speaker);
    for (int i = 0; i < 8; ++i) {
        float grow = 4.0f * static_cast<float>(i);
        r.drawRect({x + 38 + 3.0f * static_cast<float>(i), y + 35 - grow / 2, 3, 20 + grow}, speaker);
    }
    if (muted_) {
        // A cross beside the speaker.
        for (int i = 0; i < 12; ++i) {
            float t = static_cast<float>(i) * 3;
            r.drawRect({x + 70 + t, y + 27 + t, 5, 5}, kMutedInk);
            r.drawRect({x + 70 + t, y + 60 - t, 5, 5}, kMutedInk);
        }
    }
    // The steps, rising; the ones up to the level lit (dim when muted).
    for (int i = 0; i < kSteps; ++i) {
        float bh = 14 + 5.0f * static_cast<float>(i);
        lum::Color4 c = i < level_ && !muted_ ? kInk : kDim;
        r.drawRect({x + 120 + 22.0f * static_cast<float>(i), y + 20, 14, bh}, c);
    }
    r.endFrame();
}

}  // namespace lumora::desktop

/*
 * Reads the three choices once, on construction; after that every change goes both to the sound
 * and into the file. Level and mute share keepSound(), as either one alters the gain.
 */
#include "corner/Choices.h"

#include <algorithm>
#include <cmath>

namespace lumora::corner {

namespace {

constexpr const char* kMusicKey = "music";
constexpr const char* kVolumeKey = "volume";  // 0 ... 1 in steps of 1/kSteps
constexpr const char* kMutedKey = "muted";

}  // namespace

Choices::Choices(const std::string& path, Apply apply) : file_(path), apply_(std::move(apply))
{
    // A wrong value is said and the default kept: reading it as 0 or false
    // would silence the game.
    music_ = file_.readBool(kMusicKey, true, "music on");
    // Rounded, not cut: a fraction such as 0.3 has no exact binary form, and cutting could land
    // one step low.
    level_ = static_cast<int>(std::lround(file_.readNumber(kVolumeKey, 0, 1, 1, "full volume") * kSteps));
    muted_ = file_.readBool(kMutedKey, false, "not muted");
    if (apply_.gain) apply_.gain(gain());
    if (apply_.music) apply_.music(music_);
}

float Choices::gain() const
{
    // Level 5 of 10 is a share of 0.5 and a gain of 0.25; the full level gives 1.
    if (muted_) return 0;
    float share = static_cast<float>(level_) / kSteps;
    return share * share;
}

void Choices::setMusic(bool on)
{
    music_ = on;
    file_.setBool(kMusicKey, on);
    if (apply_.music) apply_.music(on);
}

void Choices::louder()
{
    muted_ = false;
    level_ = std::min(level_ + 1, kSteps);
    keepSound();
}

void Choices::quieter()
{
    level_ = std::max(level_ - 1, 0);
    keepSound();
}

void Choices::toggleMute()
{
    muted_ = !muted_;
    keepSound();
}

void Choices::keepSound()
{
    if (apply_.gain) apply_.gain(gain());
    file_.setNumber(kVolumeKey, static_cast<double>(level_) / kSteps);
    file_.setBool(kMutedKey, muted_);
}

}  // namespace lumora::corner

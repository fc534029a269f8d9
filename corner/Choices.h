// The family's choices, kept in the platform side's own file (DesktopFile.h)
// and applied from the first frame of a start:
//   "music"   true / false  the title music and the spelling board's music
//   "volume"  0 ... 1       the sound level, in ten steps
//   "muted"   true / false  the desktop's M key: everything silent, the level kept
// The level scales the whole output over the game's own volumes, which stay as
// the game sets them; music off silences only the music files
// (platform::kMusicFiles), through the MusicSwitch the platform layer plays on.
#pragma once
#include <functional>
#include <string>

#include "corner/DesktopFile.h"

namespace lumora::corner {

class Choices {
public:
    static constexpr int kSteps = 10;

    // How a choice reaches the sound: both called at once with what the file
    // holds, then on every change.
    struct Apply {
        std::function<void(float gain)> gain;  // over everything played
        std::function<void(bool on)> music;
    };

    Choices(const std::string& path, Apply apply);

    bool music() const { return music_; }
    int level() const { return level_; }  // 0 ... kSteps
    bool muted() const { return muted_; }
    // 0 when muted, else (level / steps)^2, so that each step sounds about as
    // big as the last.
    float gain() const;

    // The file the choices are kept in, for what else the platform keeps there.
    DesktopFile& file() { return file_; }

    void setMusic(bool on);
    void louder();  // also unmutes, as a parent turning it up means to hear it
    void quieter();
    void toggleMute();

private:
    void keepSound();

    DesktopFile file_;
    Apply apply_;
    bool music_ = true;
    int level_ = kSteps;
    bool muted_ = false;
};

}  // namespace lumora::corner

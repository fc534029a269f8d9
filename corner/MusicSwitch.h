// The sound device the platform layer hands the director, in front of the
// real one: it plays everything as asked, except that while the family has
// switched the music off (Choices) the music files of platform::kMusicFiles
// play silent. They still play (an effect still gets its channel, the music
// its track), so the game's calls, its trace and its timings are the same
// either way, and switching music back on while one plays makes it heard.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace lumora::corner {

// A file is music when its name (the last part of the path) is in the table.
bool isMusicFile(const std::string& path);

class MusicSwitch final : public lum::AudioDevice {
public:
    explicit MusicSwitch(std::unique_ptr<lum::AudioDevice> inner);

    void setMusicOn(bool on);
    bool musicOn() const { return on_; }

    void useFiles(std::shared_ptr<lum::FileSystem> f) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override { inner_->pauseAllEffects(); }
    void resumeAllEffects() override { inner_->resumeAllEffects(); }
    void setEffectsVolume(float v) override { inner_->setEffectsVolume(v); }
    void setEffectGain(int id, float gain) override;
    bool playMusic(const std::string& path, bool loop) override;
    void setMusicGain(float gain) override;
    void pauseMusic() override { inner_->pauseMusic(); }
    void resumeMusic() override { inner_->resumeMusic(); }
    void stopMusic() override { inner_->stopMusic(); }

private:
    float musicGain() const { return trackIsMusic_ && !on_ ? 0.0f : trackGain_; }

    std::unique_ptr<lum::AudioDevice> inner_;
    bool on_ = true;
    std::map<int, float> musicEffects_;  // id -> the gain it was asked to play at
    bool trackIsMusic_ = false;          // the track last played is a music file
    float trackGain_ = 1.0f;             // as asked by the game
};

}  // namespace lumora::corner

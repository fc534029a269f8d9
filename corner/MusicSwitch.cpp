/*
 * Stands in front of another sound device and mutes music by gain alone, so every play call still
 * reaches that device. It remembers the gain last asked for, per music effect and for the track,
 * which is what lets setMusicOn() restore the right loudness.
 */
#include "corner/MusicSwitch.h"

#include <algorithm>
#include <string_view>

#include "app/PlatformContract.h"

namespace lumora::corner {

bool isMusicFile(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // "a/b/song.mp3" gives "song.mp3"; a path without a slash is compared whole.
    std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    return std::find(std::begin(platform::kMusicFiles), std::end(platform::kMusicFiles), name) !=
           std::end(platform::kMusicFiles);
}

MusicSwitch::MusicSwitch(std::unique_ptr<lum::AudioDevice> inner) : inner_(std::move(inner)) {}

void MusicSwitch::useFiles(std::shared_ptr<lum::FileSystem> f)
{
    inner_->useFiles(f);
    lum::AudioDevice::useFiles(std::move(f));
}

void MusicSwitch::setMusicOn(bool on)
{
    if (on == on_) return;
    on_ = on;
    // An effect asked to play at 0.6 goes to 0 when switched off and back to 0.6 when switched on.
    for (auto& [id, gain] : musicEffects_) inner_->setEffectGain(id, on ? gain : 0.0f);
    if (trackIsMusic_) inner_->setMusicGain(musicGain());
}

int MusicSwitch::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    bool music = isMusicFile(path);
    int id = inner_->playEffect(path, loop, pitch, pan, music && !on_ ? 0.0f : gain);
    // Keeps the gain asked for, not the 0 that may have been sent. A negative id means nothing
    // plays, so there is nothing to remember.
    if (id >= 0 && music) musicEffects_[id] = gain;
    return id;
}

void MusicSwitch::stopEffect(int id)
{
    inner_->stopEffect(id);
    musicEffects_.erase(id);
}

void MusicSwitch::stopAllEffects()
{
    inner_->stopAllEffects();
    musicEffects_.clear();
}

void MusicSwitch::setEffectGain(int id, float gain)
{
    if (auto it = musicEffects_.find(id); it != musicEffects_.end()) {
        it->second = gain;
        // While muted the new gain is only remembered; passing it on would make the music heard.
        if (!on_) return;
    }
    inner_->setEffectGain(id, gain);
}

bool MusicSwitch::playMusic(const std::string& path, bool loop)
{
    // Set before musicGain() is called, which reads it to decide between 0 and the game's gain.
    trackIsMusic_ = isMusicFile(path);
    inner_->setMusicGain(musicGain());  // before it starts: not a moment heard
    return inner_->playMusic(path, loop);
}

void MusicSwitch::setMusicGain(float gain)
{
    trackGain_ = gain;
    inner_->setMusicGain(musicGain());
}

}  // namespace lumora::corner

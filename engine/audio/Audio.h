// Sound for game code: effects (short sounds, narrations, voice-overs) and one
// background music track. Every call is traced ("sfx ..." / "music ...") and
// forwarded to the backend's device; a file that cannot be played is logged once.
#pragma once
#include <string>

namespace lum {

class Audio {
public:
    static Audio& get();
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Global for the whole app: stays where a screen last set it.
    void setEffectsVolume(float v);
    float effectsVolume() const { return volume_; }
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();

    void reset() { volume_ = 1.0f; }

private:
    float volume_ = 1.0f;
};

}  // namespace lum

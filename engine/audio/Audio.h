// Sound for game code: effects (short sounds, narrations, voice-overs) and one
// background music track. Every call is traced ("sfx ..." / "music ...") and
// forwarded to the backend's device; a file that cannot be played is logged once.
#pragma once
#include <map>
#include <string>

namespace lum {

class Audio {
public:
    static Audio& get();
    // The id names this one play for stopEffect; -1 when the file cannot be played.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    // Stops one effect, traced as "sfx stop FILE"; an id of -1 stops nothing. One
    // that has ended by now is still traced (the game asked; nothing is cut), a
    // second stop of the same id or one after stopAllEffects is not.
    void stopEffect(int id);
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

    void reset()
    {
        volume_ = 1.0f;
        files_.clear();
    }

private:
    float volume_ = 1.0f;
    // The file of each recent play, for the trace of a stop. Ids only grow, so the
    // oldest go first once there are more than any screen keeps track of.
    std::map<int, std::string> files_;
};

}  // namespace lum

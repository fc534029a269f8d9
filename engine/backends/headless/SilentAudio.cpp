// headless audio: plays nothing, but answers like a real device: a file that
// is missing, empty or not a regular file fails (-1 / false), so the core logs
// it exactly as it would in the window.
#include "engine/backends/headless/Headless.h"

namespace lum::headless {

namespace {

class SilentAudio final : public AudioDevice {
public:
    int playEffect(const std::string& path, bool, float, float, float) override
    {
        return playable(path) ? nextId_++ : -1;
    }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void setEffectGain(int, float) override {}
    bool playMusic(const std::string& path, bool) override { return playable(path); }
    void setMusicGain(float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}

private:
    bool playable(const std::string& path) const
    {
        FileInfo f = path.empty() ? FileInfo{} : files().info(path);
        return f.regular && f.size > 0;
    }

    int nextId_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> createSilentAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace lum::headless

// headless audio: plays nothing, but answers like a real device: a file that
// is missing, empty or not a regular file fails (-1 / false), so the core logs
// it exactly as it would in the window.
#include <sys/stat.h>

#include "engine/backends/headless/Headless.h"

namespace lum::headless {

namespace {

bool playable(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

class SilentAudio final : public AudioDevice {
public:
    int playEffect(const std::string& path, bool, float, float, float) override
    {
        return playable(path) ? nextId_++ : -1;
    }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    bool playMusic(const std::string& path, bool) override { return playable(path); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}

private:
    int nextId_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> createSilentAudio() { return std::make_unique<SilentAudio>(); }

}  // namespace lum::headless

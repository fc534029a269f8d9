/*
 * Wraps a sound device and writes a line of text for each playback call that passes through it.
 * Every call goes to the inner device first and is logged afterwards, so results such as an
 * effect's id can appear in the line. Arguments are logged as received here, after whatever a
 * wrapper further out has made of them.
 */
#include "desktop/AudioTrace.h"

#include <cstdarg>

#include "engine/Engine.h"

namespace lumora::desktop {

namespace {

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Owns both the inner device and the open file, and changes no argument or result on the way
// through.
class AudioTrace final : public lum::AudioDevice {
public:
    AudioTrace(std::unique_ptr<lum::AudioDevice> inner, std::FILE* out) : inner_(std::move(inner)), out_(out) {}
    // Lines are not flushed one by one, so this close also writes out what stdio still holds.
    ~AudioTrace() override { std::fclose(out_); }

    void useFiles(std::shared_ptr<lum::FileSystem> f) override
    {
        inner_->useFiles(f);
        // The base class is given the files as well as the inner device; the move comes last
        // because f is needed for both.
        lum::AudioDevice::useFiles(std::move(f));
    }
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override
    {
        int id = inner_->playEffect(path, loop, pitch, pan, gain);
        // Logged even when the effect could not be played; the negative id in the line then shows
        // it.
        line("effect %d play %s gain %g loop %d", id, nameOf(path).c_str(), gain, loop ? 1 : 0);
        return id;
    }
    void stopEffect(int id) override
    {
        inner_->stopEffect(id);
        line("effect %d stop", id);
    }
    void stopAllEffects() override
    {
        pass("effects stop", [this] { inner_->stopAllEffects(); });
    }
    void pauseAllEffects() override
    {
        pass("effects pause", [this] { inner_->pauseAllEffects(); });
    }
    void resumeAllEffects() override
    {
        pass("effects resume", [this] { inner_->resumeAllEffects(); });
    }
    void setEffectsVolume(float v) override
    {
        inner_->setEffectsVolume(v);
        line("effects volume %g", v);
    }
    void setEffectGain(int id, float gain) override
    {
        inner_->setEffectGain(id, gain);
        line("effect %d gain %g", id, gain);
    }
    bool playMusic(const std::string& path, bool loop) override
    {
        bool ok = inner_->playMusic(path, loop);
        line("music play %s loop %d %s", nameOf(path).c_str(), loop ? 1 : 0, ok ? "ok" : "failed");
        return ok;
    }
    void setMusicGain(float gain) override
    {
        inner_->setMusicGain(gain);
        line("music gain %g", gain);
    }
    void pauseMusic() override
    {
        pass("music pause", [this] { inner_->pauseMusic(); });
    }
    void resumeMusic() override
    {
        pass("music resume", [this] { inner_->resumeMusic(); });
    }
    void stopMusic() override
    {
        pass("music stop", [this] { inner_->stopMusic(); });
    }

private:
    // For calls without arguments or a result: runs the call, then logs its fixed text.
    template <typename F>
    void pass(const char* what, F call)
    {
        call();
        // The text goes through "%s" so that it is never read as a format itself.
        line("%s", what);
    }
    // The attribute counts the hidden this as argument 1, so the format is 2 and its values start
    // at 3. With it the compiler can check each call's values against the format.
    void line(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        // The director's clock in seconds with three decimals: 1.5 is written as "[1.500] ".
        std::fprintf(out_, "[%.3f] ", lum::Director::get().time());
        va_list args;
        va_start(args, fmt);
        std::vfprintf(out_, fmt, args);
        va_end(args);
        std::fputc('\n', out_);
    }

    std::unique_ptr<lum::AudioDevice> inner_;
    std::FILE* out_;
};

}  // namespace

std::unique_ptr<lum::AudioDevice> createAudioTrace(std::unique_ptr<lum::AudioDevice> inner, const std::string& path)
{
    // Mode "w" empties a file left from an earlier run.
    std::FILE* f = std::fopen(path.c_str(), "w");
    // The device was taken by value, so on this path it is destroyed along with the call; a caller
    // that gets null has to create another.
    if (!f) return nullptr;
    return std::make_unique<AudioTrace>(std::move(inner), f);
}

}  // namespace lumora::desktop

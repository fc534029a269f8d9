// The sound facade: traces every call, then hands it to the backend's device.
// A sound that cannot be played is still traced as played (the game asked for
// it) and is logged once, so a missing file shows up without flooding the log.
#include "engine/audio/Audio.h"

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace lum {

namespace {

constexpr size_t kRememberedPlays = 256;

void logUnplayable(const std::string& file, const std::string& path)
{
    bool exists = !path.empty() && Director::get().files().info(path).exists;
    logOnce("asset", exists ? "unplayable" : "missing", file);
}

}  // namespace

Audio& Audio::get()
{
    static Audio audio;
    return audio;
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    Trace::get().emit(TraceKind::Sfx, "play " + file);
    Director& d = Director::get();
    std::string path = d.assetPath(file);
    int id = path.empty() ? -1 : d.audioDevice().playEffect(path, loop, pitch, pan, gain);
    if (id < 0) {
        logUnplayable(file, path);
        return id;
    }
    files_[id] = file;
    if (files_.size() > kRememberedPlays) files_.erase(files_.begin());
    return id;
}

void Audio::stopEffect(int id)
{
    if (id < 0) return;
    // Forgotten only after hundreds of later plays: stopped all the same, untraced.
    if (auto it = files_.find(id); it != files_.end()) {
        Trace::get().emit(TraceKind::Sfx, "stop " + it->second);
        files_.erase(it);
    }
    Director::get().audioDevice().stopEffect(id);
}

void Audio::stopAllEffects()
{
    files_.clear();
    Trace::get().emit(TraceKind::Sfx, "stop-all");
    Director::get().audioDevice().stopAllEffects();
}

void Audio::pauseAllEffects()
{
    Trace::get().emit(TraceKind::Sfx, "pause-all");
    Director::get().audioDevice().pauseAllEffects();
}

void Audio::resumeAllEffects()
{
    Trace::get().emit(TraceKind::Sfx, "resume-all");
    Director::get().audioDevice().resumeAllEffects();
}

void Audio::setEffectsVolume(float v)
{
    volume_ = v;
    Trace::get().emit(TraceKind::Sfx, "volume " + traceNumber(v));
    Director::get().audioDevice().setEffectsVolume(v);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop)
{
    Trace::get().emit(TraceKind::Music, "play " + file + (loop ? " loop=1" : " loop=0"));
    Director& d = Director::get();
    std::string path = d.assetPath(file);
    if (path.empty() || !d.audioDevice().playMusic(path, loop)) logUnplayable(file, path);
}

void Audio::pauseBackgroundMusic()
{
    Trace::get().emit(TraceKind::Music, "pause");
    Director::get().audioDevice().pauseMusic();
}

void Audio::resumeBackgroundMusic()
{
    Trace::get().emit(TraceKind::Music, "resume");
    Director::get().audioDevice().resumeMusic();
}

// Not part of the trace's vocabulary: nothing in the game stops the music.
void Audio::stopBackgroundMusic() { Director::get().audioDevice().stopMusic(); }

}  // namespace lum

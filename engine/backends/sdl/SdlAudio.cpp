// Sound through SDL_mixer: effects on mixing channels, one music track. A play
// returns a serial id, not its channel: a channel is reused once its effect ends,
// and stopping an effect that has ended must not cut the one playing there now. Decoded effects are kept by path, so a sound
// tapped again starts at once, up to a budget of decoded bytes: past it, the
// least recently played that no channel plays go (SDL_mixer decodes a whole
// file). A long effect played once at the centre (a story's narration, 16 to 32
// MB decoded; the title music) streams instead on the music track when no music holds it:
// SDL_mixer's only decoder that streams. It keeps every behaviour of an effect
// (its id, stop, pause, the effects volume and its gain); the music's own gain,
// pause and stop leave it alone. SDL_mixer has no pitch control: effects play at
// their own pitch whatever is asked. With no sound device (a machine without a
// sound card) it falls back to SDL's dummy driver, says so once, and everything
// behaves as usual, silently.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"

namespace lum::sdl {

namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;
constexpr size_t kMaxSoundFileBytes = size_t(1) << 28;
// Decoded samples kept for effects played again: every short sound of a
// screen, not a narration past its end.
constexpr size_t kKeepDecodedBytes = size_t(8) << 20;
// An effect that would decode past this streams when it can: half the budget
// above, so that one long sound never pushes out a screen's short ones. The
// size is judged from the duration the stream reads in the file's headers.
constexpr size_t kStreamPastBytes = size_t(4) << 20;
constexpr double kDecodedBytesPerSecond = 44100.0 * 2 * 2;  // the device's format

// Over the game's own volumes: what the person at the keyboard chose.
std::atomic<float> masterGain{1.0f};

// On the mixed output, music included (the format is the one asked for:
// SDL converts to the device's own behind the mixer).
void applyMasterGain(void*, Uint8* stream, int bytes)
{
    float g = masterGain.load(std::memory_order_relaxed);
    if (g >= 1.0f) return;
    auto* samples = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < bytes / 2; ++i) samples[i] = static_cast<Sint16>(std::lround(samples[i] * g));
}

class SdlAudio : public AudioDevice {
public:
    SdlAudio()
    {
        open_ = openDevice(driversWorthTrying());
        if (!open_) {
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            open_ = openDevice("dummy");
            // Said at the first use: the log has no sink yet while the backends are made.
            notice_ =
                "no sound device (" + why + (open_ ? "); playing on the silent dummy driver" : "); sounds are off");
        }
        if (open_) {
            Mix_AllocateChannels(kChannels);
            gains_.assign(kChannels, 1.0f);
            playing_.assign(kChannels, -1);
            Mix_SetPostMix(applyMasterGain, nullptr);
        }
    }

    ~SdlAudio() override
    {
        if (open_) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& [path, c] : chunks_)
                if (c.chunk) Mix_FreeChunk(c.chunk);
            if (music_) Mix_FreeMusic(music_);
            if (streamed_) Mix_FreeMusic(streamed_);
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override
    {
        sayNotice();
        if (!open_) return -1;
        if (streamedId_ >= 0 && !streaming()) letGoStreamed();  // ended by itself
        float p = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
        // The track pans nothing and plays a file once: a looping or panned
        // sound plays as a chunk, as does any while the track is taken.
        if (!loop && p == 0.0f && !trackTaken() && stream(path, gain)) return nextId_++;
        Mix_Chunk* chunk = load(path);
        if (!chunk) return -1;
        letGoDecoded(chunk);
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: add more rather than drop the sound.
            int n = Mix_AllocateChannels(-1);
            if (n >= kMaxChannels) return -1;
            Mix_AllocateChannels(std::min(n * 2, kMaxChannels));
            gains_.resize(static_cast<size_t>(std::min(n * 2, kMaxChannels)), 1.0f);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (ch < 0) return -1;
        }
        const auto c = static_cast<size_t>(ch);
        if (c >= gains_.size()) gains_.resize(c + 1, 1.0f);
        if (c >= playing_.size()) playing_.resize(c + 1, -1);
        gains_[c] = std::clamp(gain, 0.0f, 1.0f);
        playing_[c] = nextId_;
        applyVolume(ch);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(ch, left, right);  // 255, 255 removes the effect left by an earlier sound
        (void)pitch;
        return nextId_++;
    }

    void stopEffect(int id) override
    {
        if (!open_ || id < 0) return;
        if (id == streamedId_) {
            if (streaming()) Mix_HaltMusic();
            letGoStreamed();
        }
        for (size_t c = 0; c < playing_.size(); ++c) {
            if (playing_[c] != id) continue;
            if (Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
            playing_[c] = -1;
        }
    }

    void stopAllEffects() override
    {
        if (!open_) return;
        Mix_HaltChannel(-1);
        if (streaming()) Mix_HaltMusic();
        letGoStreamed();
    }
    void pauseAllEffects() override
    {
        if (!open_) return;
        Mix_Pause(-1);
        if (streaming()) Mix_PauseMusic();
    }
    void resumeAllEffects() override
    {
        if (!open_) return;
        Mix_Resume(-1);
        if (streaming()) Mix_ResumeMusic();
    }
    void setEffectsVolume(float v) override
    {
        volume_ = std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f);
        if (!open_) return;
        for (int ch = 0; ch < static_cast<int>(gains_.size()); ++ch) applyVolume(ch);
        if (streaming()) applyStreamedVolume();
    }

    void setEffectGain(int id, float gain) override
    {
        if (!open_ || id < 0) return;
        const float g = std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f);
        if (id == streamedId_ && streaming()) {
            streamedGain_ = g;
            applyStreamedVolume();
        }
        for (size_t c = 0; c < playing_.size(); ++c) {
            if (playing_[c] != id) continue;
            gains_[c] = g;
            applyVolume(static_cast<int>(c));
        }
    }

    bool playMusic(const std::string& path, bool loop) override
    {
        sayNotice();
        if (!open_) return false;
        // Music streams from its bytes while it plays: they live as long as it does.
        auto bytes = std::make_unique<std::string>();
        if (files().read(path, *bytes, kMaxSoundFileBytes) != ReadResult::Ok) return false;
        Mix_Music* m = openTrack(path, *bytes);
        if (!m) return false;
        // Music takes the track from a narration streaming there, which stops
        // as if it had ended. No screen starts music while one speaks: the
        // spelling board, the only screen with music, is reached through the
        // selection screen, which silences every effect as it opens.
        Mix_HaltMusic();
        letGoStreamed();
        if (music_) Mix_FreeMusic(music_);
        music_ = m;
        musicFile_ = std::move(bytes);
        applyMusicVolume();
        return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
    }
    void setMusicGain(float gain) override
    {
        // SDL_mixer keeps one volume for the track: a narration streaming there
        // keeps its own, and the music's comes back with the next music.
        musicGain_ = std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f);
        if (open_ && !streaming()) applyMusicVolume();
    }
    void pauseMusic() override
    {
        if (open_ && !streaming()) Mix_PauseMusic();
    }
    void resumeMusic() override
    {
        if (open_ && !streaming()) Mix_ResumeMusic();
    }
    void stopMusic() override
    {
        if (open_ && !streaming()) Mix_HaltMusic();
    }

    SoundTrack track() const
    {
        SoundTrack t;
        if (!open_) return t;
        t.playing = Mix_PlayingMusic() != 0;
        t.paused = t.playing && Mix_PausedMusic() != 0;
        t.effect = t.playing && streamedId_ >= 0 ? streamedId_ : -1;
        t.volume = static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
        return t;
    }

private:
    void sayNotice()
    {
        if (notice_.empty()) return;
        logPrint(kGameLogTag, "audio: %s", notice_.c_str());
        notice_.clear();
    }

    // SDL's drivers in its own order, unless the environment names some. Without
    // sound hardware (no /dev/snd) only a sound server can play: the drivers of
    // devices (ALSA, sndio, OSS) would fail anyway, after filling the terminal
    // with their complaints.
    static std::string driversWorthTrying()
    {
        if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return chosen;
        if (access("/dev/snd", F_OK) == 0) return {};
        std::string list;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            std::string name = SDL_GetAudioDriver(i);
            if (name != "pulseaudio" && name != "pipewire" && name != "jack") continue;
            list += (list.empty() ? "" : ",") + name;
        }
        return list.empty() ? "dummy" : list;
    }

    // Empty `drivers`: SDL's own choice; else a comma-separated list to try in turn.
    static bool openDevice(const std::string& drivers)
    {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        std::string saved = before ? before : "";
        if (!drivers.empty()) setenv("SDL_AUDIODRIVER", drivers.c_str(), 1);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        if (!ok) return false;
        Mix_Init(MIX_INIT_MP3);
        return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }

    // A stream over `bytes`, which must outlive it.
    static Mix_Music* openTrack(const std::string& path, const std::string& bytes)
    {
        bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
        return Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                  mp3 ? MUS_MP3 : MUS_NONE, 1);
    }

    // Whether the music track plays (or holds paused) anything, music or effect.
    static bool trackTaken() { return Mix_PlayingMusic() != 0; }

    // A streamed effect plays on the track now (paused counts); once it has
    // ended its id names nothing there.
    bool streaming() const { return streamedId_ >= 0 && Mix_PlayingMusic() != 0; }

    // Plays `path` on the track when it is long enough to be worth it, as
    // effect nextId_; false leaves it to a chunk.
    bool stream(const std::string& path, float gain)
    {
        auto verdict = streams_.find(path);
        if (verdict != streams_.end() && !verdict->second) return false;
        auto bytes = std::make_unique<std::string>();
        Mix_Music* m = nullptr;
        if (files().read(path, *bytes, kMaxSoundFileBytes) == ReadResult::Ok) m = openTrack(path, *bytes);
        if (verdict == streams_.end()) {
            // Once a path: the headers say how long it plays without decoding it.
            double seconds = m ? Mix_MusicDuration(m) : -1.0;
            verdict = streams_.emplace(path, seconds * kDecodedBytesPerSecond > double(kStreamPastBytes)).first;
        }
        if (!verdict->second || !m) {
            if (m) Mix_FreeMusic(m);
            return false;
        }
        letGoStreamed();
        if (music_) {
            // The track is free: this music has ended or been stopped for good.
            Mix_FreeMusic(music_);
            music_ = nullptr;
            musicFile_.reset();
        }
        streamed_ = m;
        streamedFile_ = std::move(bytes);
        streamedId_ = nextId_;
        streamedGain_ = std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f);
        applyStreamedVolume();
        if (Mix_PlayMusic(streamed_, 1) == 0) return true;
        letGoStreamed();
        applyMusicVolume();
        return false;
    }

    // The streamed effect, stopped or ended, and its bytes.
    void letGoStreamed()
    {
        streamedId_ = -1;
        if (!streamed_) return;
        Mix_FreeMusic(streamed_);  // halts it if it still plays
        streamed_ = nullptr;
        streamedFile_.reset();
    }

    void applyStreamedVolume() const
    {
        Mix_VolumeMusic(static_cast<int>(std::lround(streamedGain_ * volume_ * MIX_MAX_VOLUME)));
    }
    void applyMusicVolume() const { Mix_VolumeMusic(static_cast<int>(std::lround(musicGain_ * MIX_MAX_VOLUME))); }

    Mix_Chunk* load(const std::string& path)
    {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) {
            std::string bytes;
            Mix_Chunk* c = nullptr;
            if (files().read(path, bytes, kMaxSoundFileBytes) ==
                ReadResult::Ok)  // any format SDL_mixer decodes, MP3 included
                c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            it = chunks_.emplace(path, Decoded{c}).first;
        }
        it->second.lastPlay = ++plays_;
        return it->second.chunk;
    }

    // The decoded effects past the budget, least recently played first, that
    // no channel plays (a paused one counts) and that are not `next`.
    void letGoDecoded(const Mix_Chunk* next)
    {
        std::vector<std::unordered_map<std::string, Decoded>::iterator> held;
        size_t bytes = 0;
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (!it->second.chunk) continue;
            bytes += it->second.chunk->alen;
            held.push_back(it);
        }
        if (bytes <= kKeepDecodedBytes) return;
        std::sort(held.begin(), held.end(), [](auto a, auto b) { return a->second.lastPlay < b->second.lastPlay; });
        const int channels = Mix_AllocateChannels(-1);
        for (auto it : held) {
            if (bytes <= kKeepDecodedBytes) break;
            Mix_Chunk* c = it->second.chunk;
            if (c == next) continue;
            bool playing = false;
            for (int ch = 0; ch < channels && !playing; ++ch) playing = Mix_Playing(ch) && Mix_GetChunk(ch) == c;
            if (playing) continue;
            bytes -= c->alen;
            Mix_FreeChunk(c);
            chunks_.erase(it);
        }
    }

    void applyVolume(int ch)
    {
        Mix_Volume(ch, static_cast<int>(std::lround(gains_[static_cast<size_t>(ch)] * volume_ * MIX_MAX_VOLUME)));
    }

    bool open_ = false;
    std::string notice_;
    float volume_ = 1.0f;
    std::vector<float> gains_;
    std::vector<int> playing_;  // per channel: the id of its last effect
    int nextId_ = 0;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // a failure stays as null
        uint64_t lastPlay = 0;
    };
    std::unordered_map<std::string, Decoded> chunks_;
    uint64_t plays_ = 0;
    Mix_Music* music_ = nullptr;
    std::unique_ptr<std::string> musicFile_;
    float musicGain_ = 1.0f;
    // The effect streamed on the track, with the bytes it streams from.
    std::unordered_map<std::string, bool> streams_;  // path -> long enough to stream
    Mix_Music* streamed_ = nullptr;
    std::unique_ptr<std::string> streamedFile_;
    int streamedId_ = -1;
    float streamedGain_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioDevice> createAudioDevice() { return std::make_unique<SdlAudio>(); }

SoundTrack soundTrack(const AudioDevice& device)
{
    const auto* d = dynamic_cast<const SdlAudio*>(&device);
    return d ? d->track() : SoundTrack{};
}

void setMasterGain(float gain) { masterGain.store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed); }

}  // namespace lum::sdl

// The sound device keeps decoded effects for the next play only up to a budget,
// and streams a long one (a story's narration, 15 MB of samples and more when
// decoded whole) from its file on the music track while no music holds it.
// Memory is measured as the heap's bytes in use, its separately mapped blocks
// (where glibc puts every decoded file) included.
#include <malloc.h>

#include <functional>

#include "RenderKit.h"

using namespace lum;

namespace {

constexpr size_t kMb = size_t(1) << 20;
constexpr float kVolumeStep = 1.0f / 128;  // the mixer's volumes are whole steps

size_t heapBytes()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

class SoundMemory : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Director& d = Director::get();
        Backends b;
        b.renderer = rendertest::offscreenWindow().createRenderer();
        b.text = sdl::createTextRasterizer();
        b.audio = sdl::createAudioDevice();  // the dummy driver on a machine without sound
        device_ = b.audio.get();
        d.setBackends(std::move(b));
        d.setAssetRoot(LUMORA_ASSETS_DIR);
    }

    sdl::SoundTrack track() const { return sdl::soundTrack(*device_); }

    AudioDevice* device_ = nullptr;
};

}  // namespace

TEST_F(SoundMemory, ANarrationStoppedGoesWhenTheNextSoundPlays)
{
    Audio& a = Audio::get();
    ASSERT_GE(a.playEffect("pop_13.mp3"), 0);
    const size_t before = heapBytes();
    // The first narration streams; one played beside it is decoded whole.
    ASSERT_GE(a.playEffect("Story_1.mp3"), 0);
    ASSERT_GE(a.playEffect("Story_2.mp3"), 0);
    EXPECT_GT(heapBytes(), before + 10 * kMb);

    // Two narrations decoded at once are both held, whatever the budget.
    ASSERT_GE(a.playEffect("Story_3.mp3"), 0);
    EXPECT_GT(heapBytes(), before + 35 * kMb);

    a.stopAllEffects();
    EXPECT_GE(a.playEffect("pop_13.mp3"), 0);  // kept: small, and played again at once
    EXPECT_LT(heapBytes(), before + 2 * kMb);

    // A narration let go plays again, decoded anew.
    EXPECT_GE(a.playEffect("Story_1.mp3"), 0);
    EXPECT_GE(a.playEffect("Story_2.mp3"), 0);
    EXPECT_GT(heapBytes(), before + 10 * kMb);
}

TEST_F(SoundMemory, AStoryNarrationStreamsWithNoneOfItDecoded)
{
    Audio& a = Audio::get();
    ASSERT_GE(a.playEffect("pop_13.mp3"), 0);
    EXPECT_FALSE(track().playing);  // a short sound plays decoded
    const size_t before = heapBytes();
    const int id = a.playEffect("Story_2.mp3");  // three minutes: 31 MB decoded
    ASSERT_GE(id, 0);
    // Its file and the decoder's buffers only.
    EXPECT_LT(heapBytes(), before + 4 * kMb);
    EXPECT_EQ(track().effect, id);
    EXPECT_TRUE(track().playing);
    EXPECT_NEAR(track().volume, 1.0f, kVolumeStep);

    a.stopEffect(id);
    EXPECT_FALSE(track().playing);
    EXPECT_LT(heapBytes(), before + kMb);  // its file goes with it
}

// What each call does to a narration streaming on the track: the effects'
// calls apply to it, the music's leave it alone.
struct TrackCase {
    const char* name;
    std::function<void(AudioDevice&, int id)> act;
    bool playing;
    bool paused;
    float volume;
};
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class StreamedNarration : public SoundMemory, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(StreamedNarration, IsAnEffectToEveryCall)
{
    const TrackCase& c = GetParam();
    const int id = Audio::get().playEffect("Story_1.mp3");
    ASSERT_GE(id, 0);
    ASSERT_EQ(track().effect, id);
    c.act(*device_, id);
    const sdl::SoundTrack t = track();
    EXPECT_EQ(t.playing, c.playing);
    if (!c.playing) return;
    EXPECT_EQ(t.effect, id);
    EXPECT_EQ(t.paused, c.paused);
    EXPECT_NEAR(t.volume, c.volume, kVolumeStep);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SoundMemory, StreamedNarration, ::testing::Values(
    TrackCase{"ItsIdStopsIt", [](AudioDevice& d, int id) { d.stopEffect(id); }, false, false, 0},
    TrackCase{"AnotherIdLeavesIt", [](AudioDevice&, int) {
        Audio::get().stopEffect(Audio::get().playEffect("pop_13.mp3")); }, true, false, 1.0f},
    TrackCase{"StopAllStopsIt", [](AudioDevice& d, int) { d.stopAllEffects(); }, false, false, 0},
    TrackCase{"PauseAllPausesIt", [](AudioDevice& d, int) { d.pauseAllEffects(); }, true, true, 1.0f},
    TrackCase{"ResumeAllResumesIt", [](AudioDevice& d, int) {
        d.pauseAllEffects(); d.resumeAllEffects(); }, true, false, 1.0f},
    TrackCase{"EffectsVolumeAndItsGain", [](AudioDevice& d, int id) {
        d.setEffectsVolume(0.5f); d.setEffectGain(id, 0.5f); }, true, false, 0.25f},
    TrackCase{"AnotherGainLeavesIt", [](AudioDevice& d, int id) { d.setEffectGain(id + 1, 0.0f); }, true, false, 1.0f},
    TrackCase{"MusicSwitchOffLeavesIt", [](AudioDevice& d, int) { d.setMusicGain(0.0f); }, true, false, 1.0f},
    TrackCase{"PauseMusicLeavesIt", [](AudioDevice& d, int) { d.pauseMusic(); }, true, false, 1.0f},
    TrackCase{"ResumeMusicLeavesItPaused", [](AudioDevice& d, int) {
        d.pauseAllEffects(); d.resumeMusic(); }, true, true, 1.0f},
    TrackCase{"StopMusicLeavesIt", [](AudioDevice& d, int) { d.stopMusic(); }, true, false, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SoundMemory, MusicTakesTheTrackAndANarrationsOldIdStopsNothing)
{
    Audio& a = Audio::get();
    const int first = a.playEffect("Story_1.mp3");
    ASSERT_EQ(track().effect, first);
    a.stopAllEffects();
    const int second = a.playEffect("Story_3.mp3");
    ASSERT_EQ(track().effect, second);
    a.stopEffect(first);  // ended: cuts nothing on the track
    EXPECT_EQ(track().effect, second);

    // Music stops the narration and plays at its own gain, which the narration left alone.
    device_->setMusicGain(0.5f);
    a.playBackgroundMusic("bg_music_crossword.mp3", false);
    EXPECT_TRUE(track().playing);
    EXPECT_EQ(track().effect, -1);
    EXPECT_NEAR(track().volume, 0.5f, kVolumeStep);
    a.stopEffect(second);
    a.pauseAllEffects();
    EXPECT_TRUE(track().playing);
    EXPECT_FALSE(track().paused);
    a.resumeAllEffects();

    // With the track taken, a narration plays decoded and the music plays on.
    const size_t before = heapBytes();
    const int third = a.playEffect("Story_1.mp3");
    ASSERT_GE(third, 0);
    EXPECT_GT(heapBytes(), before + 10 * kMb);
    a.setEffectsVolume(0.2f);
    a.stopEffect(third);
    a.stopAllEffects();
    EXPECT_TRUE(track().playing);
    EXPECT_EQ(track().effect, -1);
    EXPECT_NEAR(track().volume, 0.5f, kVolumeStep);
}

TEST_F(SoundMemory, ALoopingOrPannedNarrationPlaysDecoded)
{
    struct Case {
        bool loop;
        float pan;
    };
    for (Case c : {Case{true, 0.0f}, Case{false, 0.5f}}) {
        const size_t before = heapBytes();
        ASSERT_GE(Audio::get().playEffect("Story_1.mp3", c.loop, 1.0f, c.pan), 0);
        EXPECT_GT(heapBytes(), before + 10 * kMb) << "loop=" << c.loop << " pan=" << c.pan;
        EXPECT_FALSE(track().playing);
        Audio::get().stopAllEffects();
        EXPECT_GE(Audio::get().playEffect("pop_13.mp3"), 0);  // lets the stopped narration go
    }
}

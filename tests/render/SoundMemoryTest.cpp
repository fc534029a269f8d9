// The sound device keeps decoded effects for the next play only up to a budget:
// a story's narration, decoded whole, is 15 MB of samples and more, and it
// goes once it has stopped and another sound is played. Measured on the heap's
// separately mapped blocks, where glibc puts every decoded file.
#include <malloc.h>

#include "RenderKit.h"

using namespace lum;

namespace {

constexpr size_t kMb = size_t(1) << 20;

size_t mappedBytes() { return mallinfo2().hblkhd; }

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
        d.setBackends(std::move(b));
        d.setAssetRoot(LUMORA_ASSETS_DIR);
    }
};

}  // namespace

TEST_F(SoundMemory, ANarrationStoppedGoesWhenTheNextSoundPlays)
{
    Audio& a = Audio::get();
    ASSERT_GE(a.playEffect("pop_13.mp3"), 0);
    const size_t before = mappedBytes();
    ASSERT_GE(a.playEffect("Story_1.mp3"), 0);
    EXPECT_GT(mappedBytes(), before + 10 * kMb);  // decoded whole while it plays

    // Two narrations playing at once are both held, whatever the budget.
    ASSERT_GE(a.playEffect("Story_2.mp3"), 0);
    EXPECT_GT(mappedBytes(), before + 35 * kMb);

    a.stopAllEffects();
    EXPECT_GE(a.playEffect("pop_13.mp3"), 0);  // kept: small, and played again at once
    EXPECT_LT(mappedBytes(), before + 2 * kMb);

    // A narration let go plays again, decoded anew.
    EXPECT_GE(a.playEffect("Story_1.mp3"), 0);
    EXPECT_GT(mappedBytes(), before + 10 * kMb);
}

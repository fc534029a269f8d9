// A window frame is drawn and shown only when it changes the picture, and then
// only where it does: each present of the off-screen window also draws the
// whole frame and compares, so a change left out shows up as a difference.
#include "RenderKit.h"
#include "support/Scenario.h"

using namespace lum;

namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ChangedFrames : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        useRenderer({.checkFrames = true});
    }

    // One frame of the loop as a window runs it: drawn, then presented.
    RenderStats present()
    {
        Director& d = Director::get();
        d.mainLoop(1.0 / 60);
        rendertest::offscreenWindow().present();
        return d.renderer().stats();
    }
};

}  // namespace

TEST_F(ChangedFrames, AStillFrameIsSkippedAndEveryKindOfChangeIsShown)
{
    writeImage("bg.png", 64, 64, [](int x, int y) -> Color4 {
        return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 120, 255};
    });
    writeImage("dot.png", 32, 32, [](int x, int y) -> Color4 {
        double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
        return {250, 250, 40, static_cast<uint8_t>(r < 15 ? 220 : 0)};
    });
    linkFont("font.ttf", kSans);
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::create("bg.png");
    bg->setPosition(384, 512);
    bg->setScale(12, 16);
    scene->addChild(bg);
    Sprite* dot = Sprite::create("dot.png");
    dot->setPosition(200, 300);
    scene->addChild(dot, 1);
    Label* word = Label::create("SABR", "font.ttf", 40);
    word->setPosition(500, 700);
    scene->addChild(word, 2);
    RenderTarget* canvas = RenderTarget::create(200, 150);
    canvas->setPosition(384, 200);
    scene->addChild(canvas, 1);
    Ref<Sprite> brush(Sprite::create("dot.png"));
    Director::get().runWithScene(scene);
    present();  // the first picture

    struct Case {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a move by a fraction of a pixel", [&] { dot->setPosition(200.4f, 300); }, true},
        {"a turn", [&] { dot->setRotation(17); }, true},
        {"opacity", [&] { dot->setOpacity(120); }, true},
        {"hidden", [&] { dot->setVisible(false); }, true},
        {"shown again", [&] { dot->setVisible(true); }, true},
        {"z-order", [&] { dot->setLocalZOrder(3); }, true},
        // A picture of about the same size: its atlas slot may be used again.
        {"a label's text", [&] { word->setString("HAJJ"); }, true},
        {"stamped into a target",
         [&] {
             canvas->begin();
             brush->setPosition(60, 70);
             canvas->drawNode(*brush);
             canvas->end();
         },
         true},
        {"a child added", [&] { scene->addChild(Sprite::create("dot.png"), 5); }, true},
        {"the background's tint",
         [&] {
             bg->setColor({200, 255, 255});
         },
         true},
        {"nothing again", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderStats before = Director::get().renderer().stats();
        c.change();
        RenderStats after = present();
        EXPECT_EQ(after.framesShown - before.framesShown, c.shown ? 1 : 0);
        EXPECT_EQ(after.framesSkipped - before.framesSkipped, c.shown ? 0 : 1);
        EXPECT_LE(after.worstDifference, 1);
    }
    // A small change draws few pixels' worth of quads, not the whole frame again.
    dot->setPosition(220, 300);
    EXPECT_LT(present().quads, 10);
}

// The demo tour, every screen through its real buttons, with wiggles, page
// turns, drags, fades and popups: drawn only where each frame changed and
// compared with the whole frame every frame; its trace is unchanged.
namespace {

void expectEveryFrameMatches(const std::string& mode, const std::string& script)
{
    scenario::RunResult plain = scenario::runScript(script);
    scenario::RunResult checked = scenario::runScript(script, {.extraArgs = {"--check-frames", mode}});
    ASSERT_EQ(checked.exitCode, 0) << checked.stderrText;
    EXPECT_EQ(checked.trace, plain.trace);
    long long framesChecked = 0, shown = 0, skipped = 0;
    int worst = -1;
    auto at = checked.stderrText.find("frame check:");
    ASSERT_NE(at, std::string::npos) << checked.stderrText;
    ASSERT_EQ(std::sscanf(checked.stderrText.c_str() + at, "frame check: checked=%lld shown=%lld skipped=%lld worst=%d",
                          &framesChecked, &shown, &skipped, &worst),
              4);
    EXPECT_LE(worst, 1);
    EXPECT_EQ(framesChecked, shown + skipped);
    EXPECT_GT(shown, 0);
    EXPECT_GT(skipped, 0);
    // Every frame of the run was checked: virtual time at 60 a second.
    ASSERT_FALSE(plain.lines.empty());
    EXPECT_GE(static_cast<double>(framesChecked), plain.lines.back().time * 60 - 2);
}

std::string tour() { return scenario::readFile(LUMORA_SOURCE_DIR "/examples/tour.script"); }

}  // namespace

TEST(ChangedFramesTour, EveryFrameOfTheTourMatchesTheWholeFrame)
{
    ASSERT_FALSE(tour().empty());
    expectEveryFrameMatches("copy", tour());
}

// Into a back buffer that always holds the picture shown, as where only the
// changed boxes are copied to the screen (a desktop window).
TEST(ChangedFramesTour, EveryFrameDrawnIntoAKeptBackBufferMatchesTheWholeFrame)
{
    ASSERT_FALSE(tour().empty());
    expectEveryFrameMatches("keep", tour());
}

// Into the back buffer, as with buffer age: the first screens are enough.
TEST(ChangedFramesTour, EveryFrameDrawnIntoTheBackBufferMatchesTheWholeFrame)
{
    const std::string t = tour();
    ASSERT_NE(t.find("# Button 2"), std::string::npos);
    expectEveryFrameMatches("age", t.substr(0, t.find("# Button 2")));
}

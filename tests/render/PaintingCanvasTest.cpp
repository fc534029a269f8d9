// Colouring and tracing on the real GL renderer: the screens' own touch code
// stamps into their canvases, and the frame shows the paint. Pictures are
// fixtures of the test (a soft 32 x 32 dot, brush shapes, opaque path pictures),
// so every expected pixel follows from the blend arithmetic alone.
#include <cmath>
#include <cstdlib>
#include <new>

#include "RenderKit.h"
#include "activities/puzzles/Level8.h"
#include "activities/puzzles/Level8Content.h"
#include "activities/puzzles/Level9.h"
#include "app/GameApp.h"

namespace {

using lum::Color4;
using lum::Vec2;

class PaintingCanvas : public rendertest::RenderTest {
protected:
    lumora::GameApp app_;  // the screens' shared state, fresh for each test
    void SetUp() override
    {
        RenderTest::SetUp();
        lum::Settings::get().open("");
        // The soft round dot of the brushes and markers: alpha 1 - d/16.
        writeImage("dot.png", 32, 32, [](int x, int y) {
            float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
            return Color4{255, 255, 255, static_cast<uint8_t>(std::lround(255 * std::fmax(0, 1 - d / 16)))};
        });
        writeSolid("Level8_Bru_1.png", 24, 24, {255, 255, 255, 255});
        writeSolid("Level8_Bru_2.png", 40, 8, {255, 255, 255, 255});  // a flat wide brush
        writeSolid("NextBtn.png", 90, 90, {255, 255, 255, 255});
        for (int k = 1; k <= 4; ++k)
            writeSolid("Level8_Btn_" + std::to_string(k) + ".png", 70, 70, {200, 200, 200, 255});
    }

    template <class T>
    T* start()
    {
        auto* scene = T::createScene();
        lum::Director::get().runWithScene(scene);
        step();
        return dynamic_cast<T*>(scene->children().front());
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) lum::Director::get().mainLoop(1.0 / 60);
    }
    void touch(lum::TouchPhase phase, Vec2 p)
    {
        lum::Director::get().input().pushTouch(phase, 0, p);
        step();
    }
    void drag(Vec2 from, Vec2 to, int moves)
    {
        touch(lum::TouchPhase::Began, from);
        for (int k = 1; k <= moves; ++k) touch(lum::TouchPhase::Moved, from + (to - from) * (float(k) / moves));
    }
    void tap(Vec2 p)
    {
        touch(lum::TouchPhase::Began, p);
        touch(lum::TouchPhase::Ended, p);
    }
};

TEST_F(PaintingCanvas, BeforeAnyChoiceTheDotPaintsInColourOneAtHalfSize)
{
    auto* screen = start<lumora::Level8>();
    ASSERT_NE(screen, nullptr);
    drag({200, 500}, {300, 500}, 1);
    ASSERT_EQ(screen->lastStampCount(), 100u);
    const lum::Sprite* stamp = screen->lastStamps()[0];
    EXPECT_EQ(stamp->file(), "dot.png");
    EXPECT_FLOAT_EQ(stamp->scaleX(), 0.5f);
    EXPECT_EQ(stamp->opacity(), 150);
    EXPECT_EQ(stamp->color(), (lum::Color3{148, 61, 140}));
    EXPECT_EQ(stamp->blendFunc(), lum::kBlendNormal);

    auto img = frame();
    keep(img, "colouring-first-stroke.png");
    // On the stroke the overlapping stamps build colour 1 up to full; the dot
    // is 16 points wide at half size, so 12 points away nothing is painted.
    EXPECT_TRUE(rendertest::near(img.at(250, 500), {148, 61, 140, 255}, 3));
    EXPECT_TRUE(rendertest::near(img.at(250, 512), {0, 0, 0, 255}, 0));
}

TEST_F(PaintingCanvas, StampsFallOnePointApartFromTheFingerBack)
{
    auto* screen = start<lumora::Level8>();
    lum::RenderTarget* canvas = screen->canvas();
    touch(lum::TouchPhase::Began, {400, 400});
    uint64_t drawn = canvas->drawCount();
    touch(lum::TouchPhase::Moved, {401, 400});  // one point: nothing
    EXPECT_EQ(canvas->drawCount(), drawn);
    touch(lum::TouchPhase::Moved, {401, 405.7f});  // 5.7 points: five stamps
    EXPECT_EQ(canvas->drawCount(), drawn + 5);
    ASSERT_EQ(screen->lastStampCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Vec2 at = screen->lastStamps()[i]->position();
        EXPECT_NEAR(at.x, 401, 1e-4);
        EXPECT_NEAR(at.y, 405.7f - 5.7f * (i / 5.7f), 1e-4);  // from L towards P
    }
}

TEST_F(PaintingCanvas, TheEraserAfterBrushTwoErasesWithItsShape)
{
    using namespace lumora::colouring;
    auto* screen = start<lumora::Level8>();
    tap(kToolButtonPos[1]);
    drag({200, 600}, {400, 600}, 1);  // paint a wide band
    touch(lum::TouchPhase::Ended, {400, 600});
    tap(kToolButtonPos[2]);
    EXPECT_TRUE(screen->isErasing());
    EXPECT_EQ(screen->currentTool(), 2);
    drag({300, 630}, {300, 570}, 1);  // erase straight across it
    const lum::Sprite* stamp = screen->lastStamps()[0];
    EXPECT_EQ(stamp->file(), "Level8_Bru_2.png");
    EXPECT_EQ(stamp->blendFunc(), lum::kBlendErase);

    auto img = frame();
    keep(img, "colouring-erased.png");
    EXPECT_TRUE(rendertest::near(img.at(250, 600), {148, 61, 140, 255}, 3));  // paint kept
    // Four eraser stamps overlap each point of the band: 0.41^4 of the paint is left.
    double left = std::pow(1 - 150.0 / 255, 4);
    EXPECT_TRUE(
        rendertest::near(img.at(300, 600), {uint8_t(148 * left), uint8_t(61 * left), uint8_t(140 * left), 255}, 2));
}

TEST_F(PaintingCanvas, SliderBelowNinePercentKeepsTheBrushSize)
{
    auto* screen = start<lumora::Level8>();
    lum::Ref<lum::Slider> slider(lum::Slider::create("sliderProgress.png", "sliderProgress2.png", "dot.png"));
    ASSERT_TRUE(slider);
    struct Case {
        int percent;
        float scale;
    };
    const Case cases[] = {{50, 0.6f}, {8, 0.6f}, {9, 0.108f}, {0, 0.108f}, {100, 1.2f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.percent);
        slider->setPercent(c.percent);
        screen->sliderEvent(slider.get(), lum::Slider::EventType::PercentChanged);
        EXPECT_FLOAT_EQ(screen->brushScale(), c.scale);
    }
    slider->setPercent(30);
    screen->sliderEvent(slider.get(), lum::Slider::EventType::SlideBallUp);  // not a change
    EXPECT_FLOAT_EQ(screen->brushScale(), 1.2f);
}

TEST_F(PaintingCanvas, NextOnTheLastPictureWrapsToTheFirstWithoutThePulse)
{
    using namespace lumora::colouring;
    auto* screen = start<lumora::Level8>();
    for (int k = 1; k < kPictures; ++k) {
        tap(kNextButtonPos);
        step(30);  // let the pulse finish
    }
    EXPECT_EQ(screen->currentPicture(), 20);
    drag({200, 300}, {300, 300}, 1);
    touch(lum::TouchPhase::Ended, {300, 300});
    tap(kNextButtonPos);
    EXPECT_EQ(screen->currentPicture(), 1);
    auto img = frame();
    EXPECT_TRUE(rendertest::near(img.at(250, 300), {0, 0, 0, 255}, 0));  // the paint is wiped
    for (auto* n : screen->children())
        if (auto* s = dynamic_cast<lum::Sprite*>(n); s && s->file() == "NextBtn.png") {
            EXPECT_EQ(lum::Director::get().actions().countFor(s), 0);  // no pulse
            EXPECT_FLOAT_EQ(s->scaleX(), 1.0f);
        }
}

class TracingCanvas : public PaintingCanvas {
protected:
    void SetUp() override
    {
        PaintingCanvas::SetUp();
        // Each path picture is one opaque white upright band, 30 points wide,
        // rising from its start marker; the rest is transparent. The cover hides
        // its tinted under-line until the finger erases the canvas copy.
        const Vec2 centres[] = {{357, 515}, {372, 406}, {362, 412}};
        const float bandX[] = {130, 173, 215};
        for (int n = 0; n < 3; ++n)
            writeImage("Level9_Line_" + std::to_string(n + 1) + ".png", 768, 1024, [&](int x, int y) {
                float dx = x + 0.5f + centres[n].x - 384, dy = 1024 - (y + 0.5f) + centres[n].y - 512;  // design point
                bool band = std::fabs(dx - bandX[n]) < 15 && dy > 200 && dy < 600;
                return band ? Color4{255, 255, 255, 255} : Color4{0, 0, 0, 0};
            });
    }
};

TEST_F(TracingCanvas, ADragFromAStartMarkerShowsTheTintUnderTheFinger)
{
    struct Case {
        Vec2 marker;
        int path;
        Color4 band;
    };
    const Case cases[] = {
        {{130, 224}, 1, {255, 0, 0, 255}},
        {{173, 259}, 2, {50, 150, 10, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto* screen = start<lumora::Level9>();
        drag(c.marker, c.marker + Vec2{0, 200}, 4);
        EXPECT_EQ(app_.state().whichLevel, c.path);
        EXPECT_FALSE(screen->cover(c.path)->isVisible());
        auto img = frame();
        keep(img, "tracing-path-" + std::to_string(c.path) + ".png");
        EXPECT_TRUE(rendertest::near(img.at(int(c.marker.x), int(c.marker.y) + 100), c.band, 2));
        EXPECT_TRUE(
            rendertest::near(img.at(int(c.marker.x), int(c.marker.y) + 300), {255, 255, 255, 255}, 0));  // not reached

        touch(lum::TouchPhase::Ended, c.marker + Vec2{0, 200});  // lifting restores the path
        EXPECT_TRUE(screen->cover(c.path)->isVisible());
        EXPECT_FALSE(screen->isDrawing());
        img = frame();
        EXPECT_TRUE(rendertest::near(img.at(int(c.marker.x), int(c.marker.y) + 100), {255, 255, 255, 255}, 0));
    }
}

TEST_F(TracingCanvas, UnderABannerSqueezeTheTintShowsUnderTheFinger)
{
    constexpr float kSqueeze = 0.85f;
    // Screen space to the view: the edge away from the banner stays put.
    struct Case {
        bool bannerTop;
        float (*toView)(float y);
    };
    const Case cases[] = {
        {false, [](float y) { return 1024 - (1024 - y) * kSqueeze; }},
        {true, [](float y) { return y * kSqueeze; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bannerTop ? "banner top" : "banner bottom");
        lum::Settings::get().setFloat("scaleRate", kSqueeze);
        lum::Settings::get().setBool("banner_pos_top", c.bannerTop);
        auto* screen = start<lumora::Level9>();
        ASSERT_FLOAT_EQ(screen->scaleY(), kSqueeze);
        const float from = 224, to = 424;  // path 1's marker, then up the band in screen space
        drag({130, c.toView(from)}, {130, c.toView(to)}, 4);
        EXPECT_EQ(app_.state().whichLevel, 1);
        auto img = frame();
        keep(img, std::string("tracing-squeezed-") + (c.bannerTop ? "top" : "bottom") + ".png");
        EXPECT_TRUE(rendertest::near(img.at(130, int(c.toView(to - 10))), {255, 0, 0, 255}, 2));  // under the finger
        EXPECT_TRUE(rendertest::near(img.at(130, int(c.toView(to + 60))), {255, 255, 255, 255}, 0));  // beyond it
        touch(lum::TouchPhase::Ended, {130, c.toView(to)});
    }
}

TEST_F(TracingCanvas, ADragThatStartsOffAMarkerDrawsNothing)
{
    auto* screen = start<lumora::Level9>();
    drag({500, 500}, {500, 700}, 4);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(screen->canvas(n)->drawCount(), 0u) << n;
        EXPECT_TRUE(screen->cover(n)->isVisible()) << n;
    }
    EXPECT_EQ(screen->underLine(2)->color(), (lum::Color3{255, 0, 0}));  // red until path 2 is traced
}

}  // namespace

// --- allocations of a stroke ---
// The game's allocations on this thread are counted while a stroke runs: once
// the stamps of a brush exist, moving the finger allocates nothing, whatever
// tool came before. (Left out under the address sanitizer, which owns new.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_TEST_OWN_NEW 0
#endif
#endif
#if !defined(LUMORA_TEST_OWN_NEW) && defined(__SANITIZE_ADDRESS__)
#define LUMORA_TEST_OWN_NEW 0
#endif
#ifndef LUMORA_TEST_OWN_NEW
#define LUMORA_TEST_OWN_NEW 1
#endif

#if LUMORA_TEST_OWN_NEW
namespace {
thread_local bool tCounting = false;
thread_local long tNews = 0;
}  // namespace
void* operator new(std::size_t n)
{
    if (tCounting) ++tNews;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// Allocations made by f on this thread.
template <class F>
long newsDuring(F&& f)
{
#if LUMORA_TEST_OWN_NEW
    tNews = 0;
    tCounting = true;
    f();
    tCounting = false;
    return tNews;
#else
    f();
    return 0;
#endif
}

TEST_F(PaintingCanvas, AStrokeAllocatesNothingOnceItsStampsExist)
{
    if (!LUMORA_TEST_OWN_NEW) GTEST_SKIP() << "the sanitizer owns operator new";
    using namespace lumora::colouring;
    auto* screen = start<lumora::Level8>();
    // A 200-point stroke, handed to the screen as the dispatcher would.
    const lum::Touches stroke{{0, {300, 500}, {100, 500}, {100, 500}}};
    // In order; a brush's first strokes make its stamps (and let the driver
    // settle), so only the later ones are counted.
    struct Case {
        const char* what;
        int tool;
        bool counted;
    };  // tool 0: no tap
    const Case cases[] = {
        {"dot before any choice", 0, false},
        {"dot again", 0, true},
        {"brush 1", 1, false},
        {"brush 2", 2, false},
        {"eraser after brush 2", 3, false},
        {"brush 1 again", 1, true},
        {"brush 2 again", 2, true},
        {"eraser again", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tool) tap(kToolButtonPos[c.tool - 1]);
        long news = newsDuring([&] { screen->onTouchesMoved(stroke); });
        ASSERT_EQ(screen->lastStampCount(), 200u);
        if (c.counted) {
            EXPECT_EQ(news, 0);
        }
    }

    auto* tracing = start<lumora::Level9>();
    touch(lum::TouchPhase::Began, {130, 224});
    const lum::Touches trace{{0, {130, 424}, {130, 224}, {130, 224}}};
    tracing->onTouchesMoved(trace);
    EXPECT_EQ(newsDuring([&] { tracing->onTouchesMoved(trace); }), 0) << "tracing";
    EXPECT_EQ(tracing->lastStampCount(), 200u);
}

}  // namespace

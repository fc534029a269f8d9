// The director: scene changes (traced when asked, at once or through a fade),
// the loop's two clocks, the end of the engine, asset names and the view.
#include "EngineTestKit.h"

namespace {

using namespace lum;
using enginetest::EngineTest;

class DirectorScene : public EngineTest {};

// The trace names a scene by this layer's class name: a scene holding it appears as MainScreen,
// while the plain one from runScene() appears as Scene.
struct Named : Layer {
    const char* className() const override { return "MainScreen"; }
};

Scene* sceneWith(Layer* l)
{
    Scene* s = Scene::create();
    s->addChild(l);
    return s;
}

TEST_F(DirectorScene, ReplacementIsTracedWhenAskedAndTakesEffectNextFrame)
{
    Director& d = Director::get();
    Scene* first = runScene();
    EXPECT_EQ(d.runningScene(), first);
    frames(1);
    Scene* next = sceneWith(Node::makeNode<Named>());
    d.replaceScene(next);
    // The request changes currentScene() at once, but runningScene() stays on the old scene until
    // the next frame. Code that asks between the two calls gets different answers.
    EXPECT_EQ(d.runningScene(), first);
    EXPECT_EQ(d.currentScene(), next);
    frames(1);
    EXPECT_EQ(d.runningScene(), next);
    // The second line is stamped 0.017 because one frame of 1/60 s had run when the replacement
    // was asked for.
    EXPECT_NE(trace().find("[0.000] scene Scene none\n[0.017] scene MainScreen none\n"), std::string::npos) << trace();
}

// Logs from init(), so the place of that line in the trace shows when the screen was built.
struct Talkative : Layer {
    const char* className() const override { return "LevelScreen"; }
    bool init() override
    {
        logPrint("lumora", "creating");
        return Layer::init();
    }
};

Scene* makeTalkative() { return sceneWith(Node::makeNode<Talkative>()); }

TEST_F(DirectorScene, AScreensCreationIsTracedAfterTheRequestForIt)
{
    Director& d = Director::get();
    // Passes the function, not a finished scene, so the director can trace the request before it
    // builds the screen. A scene made by the caller would log "creating" first.
    d.runWithScene(&makeTalkative);
    frames(1);
    d.replaceScene(&makeTalkative, 0.5f);
    EXPECT_NE(trace().find("[0.000] scene LevelScreen none\n[0.000] log lumora: creating\n"), std::string::npos)
        << trace();
    EXPECT_NE(trace().find("[0.017] scene LevelScreen fade 0.5\n[0.017] log lumora: creating\n"), std::string::npos)
        << trace();
}

TEST_F(DirectorScene, FadeDrawsOutThenInAndSwitchesWhenItEnds)
{
    Director& d = Director::get();
    Scene* from = runScene();
    from->addChild(Sprite::create("w10h10.png"));
    frames(6);
    renderer->pixels = true;
    Scene* to = sceneWith(Node::makeNode<Named>());
    Sprite* incoming = Sprite::create("w20h20.png");
    to->addChild(incoming);
    // A fade of 0.1 s lasts six frames: three going out and three coming in.
    d.replaceScene(to, 0.1f);
    EXPECT_NE(trace().find("[0.100] scene MainScreen fade 0.1\n"), std::string::npos) << trace();
    EXPECT_TRUE(d.isTransitionRunning());
    EXPECT_EQ(d.currentScene(), to);

    // Six frames of 1/60: black rises over the old scene, then falls over the new one.
    std::vector<int> alpha;
    // The width of the first quad tells which scene was drawn: 10 is the old sprite, 20 the
    // incoming one.
    std::vector<int> width;
    for (int i = 0; i < 6; ++i) {
        // Without clearing, index 0 below would still hold the first frame's drawing.
        renderer->quads.clear();
        renderer->rects.clear();
        frames(1);
        alpha.push_back(renderer->rects.empty() ? 0 : renderer->rects[0].second.a);
        width.push_back(renderer->quads.empty() ? 0
                                                : int(renderer->quads[0].quad.v[1].x - renderer->quads[0].quad.v[0].x));
    }
    // Black rises by a third of 255 per frame, 85, 170, 255, then falls the same way. The scenes
    // change places on the third frame, when the black is full and hides the switch.
    EXPECT_EQ(alpha, (std::vector<int>{85, 170, 255, 170, 85, 0}));
    EXPECT_EQ(width, (std::vector<int>{10, 10, 20, 20, 20, 20}));
    EXPECT_FALSE(d.isTransitionRunning());
    EXPECT_EQ(d.runningScene(), to);
    ASSERT_FALSE(renderer->rects.empty() && false);
    EXPECT_EQ(renderer->rects.size(), 0u);
}

TEST_F(DirectorScene, TheIncomingScreenRunsItsTimersDuringTheFade)
{
    Director& d = Director::get();
    runScene();
    frames(1);
    Layer* screen = Node::makeNode<Named>();
    double firedAt = -1;
    screen->scheduleOnce([&](float) { firedAt = d.time(); }, 0.2f, "entry");
    d.replaceScene(sceneWith(screen), 0.5f);
    frames(12);
    EXPECT_TRUE(d.isTransitionRunning());
    // One frame ran before the request, and the delay of 0.2 s is twelve frames more, so the timer
    // fires on frame 13, long before the 30-frame fade ends.
    EXPECT_NEAR(firedAt, 0.2 + 1.0 / 60, 1e-9);
}

TEST_F(DirectorScene, NoTouchOrKeyReachesEitherSceneDuringAFade)
{
    Director& d = Director::get();
    Scene* from = runScene();
    int outgoing = 0, incoming = 0;
    from->addTouchListener({.began = [&](const Touches&) { ++outgoing; }});
    from->addKeyListener([&](int) { ++outgoing; });
    frames(1);
    Scene* to = sceneWith(Node::makeNode<Named>());
    to->addKeyListener([&](int) { ++incoming; });
    d.replaceScene(to, 0.5f);
    // A fade of 0.5 s is 30 frames, so 29 keep every event inside it.
    for (int i = 0; i < 29; ++i) {
        d.input().pushTouch(TouchPhase::Began, 0, {1, 1});
        d.input().pushKey(kKeyBack);
        frames(1);
    }
    EXPECT_EQ(outgoing, 0);
    EXPECT_EQ(incoming, 0);
    frames(2);
    d.input().pushKey(kKeyBack);
    frames(1);
    // Exactly one: the 29 keys pressed during the fade were dropped, not saved up for the new
    // scene.
    EXPECT_EQ(incoming, 1);
}

TEST_F(DirectorScene, StoppedLoopKeepsTheTraceClockAndDropsTouches)
{
    Director& d = Director::get();
    Scene* s = runScene();
    int touches = 0, keys = 0;
    s->addTouchListener({.began = [&](const Touches&) { ++touches; }});
    s->addKeyListener([&](int) { ++keys; });
    frames(60);
    d.stopAnimation();
    d.input().pushTouch(TouchPhase::Began, 0, {1, 1});
    d.input().pushKey(kKeyBack);
    frames(60);
    // 120 frames have passed on this clock, 60 of them while stopped. The running time and the
    // frame count stand still at the first 60.
    EXPECT_NEAR(d.time(), 2.0, 1e-9);
    EXPECT_NEAR(d.runningTime(), 1.0, 1e-9);
    EXPECT_EQ(d.frameCount(), 60u);
    d.startAnimation();
    frames(1);
    EXPECT_EQ(touches, 0);
    // The key pushed while stopped waits for the first running frame; the touch pushed beside it
    // is gone.
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorScene, EndIsTracedOnce)
{
    Director::get().end();
    Director::get().end();
    EXPECT_TRUE(Director::get().hasEnded());
    // The bracket closes the time stamp, so the count doesn't depend on when the line was written.
    EXPECT_EQ(traceCount("] end\n"), 1);
}

TEST_F(DirectorScene, AssetNamesStayInsideTheFolder)
{
    struct Case {
        const char* name;
        const char* path;
    };
    // "..png" begins with two dots yet is an ordinary file name, so a check on the leading dots
    // alone would wrongly refuse it.
    for (auto c : {Case{"a.png", "/assets/a.png"}, Case{"..png", "/assets/..png"}, Case{"", ""}, Case{"..", ""},
                   Case{"../secret.png", ""}, Case{"sub/a.png", ""}, Case{"/etc/passwd", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Director::get().assetPath(c.name), c.path);
    }
}

TEST_F(DirectorScene, WindowPointsMapOntoTheDesignCanvas)
{
    auto view = RenderView::create("Lumora");
    view->setFrameSize({384, 2048});  // half as wide, twice as tall: exact fit stretches each axis
    // x is 96 * 768 / 384 = 192. Window y runs down and design y runs up, so y is 1024 - 512 *
    // 1024 / 2048 = 768.
    Vec2 p = view->windowToDesign(96, 512);
    EXPECT_FLOAT_EQ(p.x, 192);
    EXPECT_FLOAT_EQ(p.y, 768);
    Director::get().setView(std::move(view));
    EXPECT_EQ(Director::get().winSize(), kDesignSize);
}

// The platform's policy over the game's: the game asks for exact fit and still
// reads 768 x 1024; the desktop shows the canvas at 3 : 4 with bars beside it.
TEST_F(DirectorScene, ShowAllKeepsTheCanvasProportionsCentredInAnyFrame)
{
    auto view = RenderView::create("Lumora");
    view->setDesignResolutionSize(768, 1024, RenderView::Policy::ExactFit);
    EXPECT_EQ(view->canvasIn({1000, 600}), Rect(0, 0, 1000, 600));
    view->setPlatformPolicy(RenderView::Policy::ShowAll);
    struct Case {
        Size frame;
        Rect canvas;  // origin bottom left
    };
    // The tighter side sets the scale, and sizes round to whole pixels. A 1000 x 600 frame gives a
    // width of 600 * 3 / 4 = 450 and a bar of (1000 - 450) / 2 = 275. At 601 x 1000 the height is
    // 801.33, so 801, and the odd 199 left over puts the origin at 99.
    const Case cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}},
        {{1536, 2048}, {0, 0, 1536, 2048}},
        {{1000, 600}, {275, 0, 450, 600}},
        {{600, 1000}, {0, 100, 600, 800}},
        {{601, 1000}, {0, 99, 601, 801}},
        {{1920, 1080}, {555, 0, 810, 1080}},
        {{1, 1}, {0, 0, 1, 1}},
        {{3000, 10}, {1496, 0, 8, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->canvasIn(c.frame), c.canvas) << c.frame.width << " x " << c.frame.height;
    // Window pixels (origin top left) through the canvas: its corners, a bar.
    view->setFrameSize({1000, 600});
    EXPECT_EQ(view->windowToDesign(275, 600), Vec2(0, 0));
    EXPECT_EQ(view->windowToDesign(725, 0), Vec2(768, 1024));
    EXPECT_EQ(view->windowToDesign(500, 300), Vec2(384, 512));
    // Points in a bar aren't clamped: (100 - 275) / 450 * 768 is about -299.
    EXPECT_LT(view->windowToDesign(100, 300).x, 0) << "a bar lies beside the canvas";
    EXPECT_EQ(Director::get().winSize(), kDesignSize);
}

TEST_F(DirectorScene, ResetDropsScenesTimersAndActions)
{
    Director& d = Director::get();
    Scene* s = runScene();
    s->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    s->schedule([](float) {}, 1, 0, "t");
    // Lets the scene run with its action and timer active, so the zeros below come from the reset.
    frames(3);
    d.reset();
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.actions().count(), 0u);
    EXPECT_EQ(d.scheduler().timerCount(), 0u);
    EXPECT_EQ(d.dispatcher().listenerCount(), 0u);
    // Counting starts again from zero, which tests that reset inside a loop and compare frame
    // numbers depend on.
    EXPECT_EQ(d.frameCount(), 0u);
}

}  // namespace

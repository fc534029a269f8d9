// Action timing and easing at chosen frames (1/60 s each), the hand-over of
// leftover time in sequences, stacking moves, and actions whose callbacks
// destroy nodes or run new actions mid-tick.
#include <functional>

#include "EngineTestKit.h"

namespace {

using namespace lum;
using enginetest::EngineTest;

class ActionTiming : public EngineTest {};

struct ValueCase {
    const char* name;
    std::function<Action*()> make;
    int frames;
    std::function<float(Node&)> read;
    float expected;
};

float posX(Node& n) { return n.position().x; }
float posY(Node& n) { return n.position().y; }
float scaleX(Node& n) { return n.scaleX(); }
float scaleY(Node& n) { return n.scaleY(); }
float rot(Node& n) { return n.rotation(); }
float op(Node& n) { return n.opacity(); }

TEST_F(ActionTiming, ValuesAtChosenFrames)
{
    const ValueCase cases[] = {
        {"MoveTo half",
         [] {
             return MoveTo::create(1, {100, -60});
         },
         30, posX, 50},
        {"MoveTo half y",
         [] {
             return MoveTo::create(1, {100, -60});
         },
         30, posY, -30},
        {"MoveTo end",
         [] {
             return MoveTo::create(1, {100, -60});
         },
         60, posX, 100},
        {"MoveTo stays",
         [] {
             return MoveTo::create(1, {100, -60});
         },
         90, posX, 100},
        {"JumpTo mid-jump height",
         [] {
             return JumpTo::create(0.5f, {100, 40}, 150, 1);
         },
         15, posY, 150 + 20},
        {"JumpTo mid-jump x",
         [] {
             return JumpTo::create(0.5f, {100, 40}, 150, 1);
         },
         15, posX, 50},
        {"JumpTo lands",
         [] {
             return JumpTo::create(0.5f, {100, 40}, 150, 1);
         },
         30, posY, 40},
        {"JumpBy two jumps, top of the first",
         [] {
             return JumpBy::create(1, {0, 0}, 10, 2);
         },
         15, posY, 10},
        {"ScaleTo x/y, x", [] { return ScaleTo::create(0.3f, 1.5f, 0.8f); }, 9, scaleX, 1.25f},
        {"ScaleTo x/y, y", [] { return ScaleTo::create(0.3f, 1.5f, 0.8f); }, 9, scaleY, 0.9f},
        {"ScaleTo uniform end", [] { return ScaleTo::create(0.3f, 0.5f); }, 18, scaleY, 0.5f},
        {"RotateBy quarter", [] { return RotateBy::create(1, 360); }, 15, rot, 90},
        {"RotateBy end", [] { return RotateBy::create(1, 360); }, 60, rot, 360},
        {"RotateTo negative", [] { return RotateTo::create(0.3f, -40); }, 9, rot, -20},
        {"FadeTo half (rounded)", [] { return FadeTo::create(1, 0); }, 30, op, 128},
        {"FadeOut end", [] { return FadeOut::create(0.5f); }, 30, op, 0},
        // Back-out with the usual overshoot 1.70158 at t = 0.5, by hand:
        // 1 + 0.25 * (1.70158 - 0.5 * 2.70158) = 1.0876975.
        {"Back-out overshoots at t=0.5",
         [] {
             return EaseBackOut::create(MoveTo::create(0.5f, {100, -60}));
         },
         15, posX, 108.76975f},
        {"Back-out settles",
         [] {
             return EaseBackOut::create(MoveTo::create(0.5f, {100, -60}));
         },
         30, posX, 100},
        {"Spawn lasts as long as its longest",
         [] {
             return Spawn::create({MoveBy::create(0.5f, {60, 0}), RotateBy::create(1, 60)});
         },
         45, rot, 45},
        {"Repeat 3 x RotateBy", [] { return Repeat::create(RotateBy::create(1, 360), 3); }, 150, rot, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director::get().reset();
        Node* n = Node::create();
        Ref<Node> keep(n);
        n->runAction(c.make());
        frames(c.frames);
        EXPECT_NEAR(c.read(*n), c.expected, 1e-3f);
    }
    // The curve by hand at quarters (u = t - 1: 1 + u^2 (2.70158 u + 1.70158)); it
    // starts at 0, ends at 1 and overshoots in between.
    const std::pair<float, float> curve[] = {
        {0, 0}, {0.25f, 0.8174097f}, {0.5f, 1.0876975f}, {0.75f, 1.0641366f}, {1, 1}};
    for (auto [t, v] : curve) EXPECT_NEAR(EaseBackOut::curve(t), v, 1e-5f) << "t=" << t;
}

TEST_F(ActionTiming, SequenceHandsOnLeftoverTimeExactly)
{
    Node* n = Node::create();
    Ref<Node> keep(n);
    n->setScale(0);
    n->runAction(Sequence::create({DelayTime::create(1), ScaleTo::create(0.1f, 1.0f)}));
    frames(60);
    EXPECT_NEAR(n->scale(), 0, 1e-4);
    frames(5);
    EXPECT_LT(n->scale(), 1.0f);
    frames(1);  // frame 66 = 1.1 s
    EXPECT_EQ(n->scale(), 1.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionTiming, ChainsOfEqualTotalsEndOnTheSameFrame)
{
    // wait i, grow 0.1 s, wait 4 - i, call: all three calls on frame 246 (4.1 s).
    std::vector<uint64_t> calledAt;
    std::vector<Ref<Node>> dots;
    for (int i = 1; i <= 3; ++i) {
        Node* d = Node::create();
        dots.emplace_back(d);
        d->runAction(
            Sequence::create({DelayTime::create(float(i)), ScaleTo::create(0.1f, 1.0f), DelayTime::create(float(4 - i)),
                              CallFunc::create([&] { calledAt.push_back(Director::get().frameCount()); })}));
    }
    frames(300);
    EXPECT_EQ(calledAt, (std::vector<uint64_t>{246, 246, 246}));
}

TEST_F(ActionTiming, LeftoverTimeIsNotLostBetweenShortSteps)
{
    // Steps of 0.025 s (1.5 frames): each ends mid-frame, and what is left of
    // that frame belongs to the next step, or the chain falls behind.
    auto quarterFrames = [] { return DelayTime::create(0.025f); };
    struct Case {
        const char* name;
        std::function<Action*(std::function<void()>)> make;
        std::vector<uint64_t> calls;  // frames of the calls within the first 10
    };
    const Case cases[] = {
        {"sequence of four",
         [&](auto call) {
             return Sequence::create(
                 {quarterFrames(), quarterFrames(), quarterFrames(), quarterFrames(), CallFunc::create(call)});
         },
         {6}},
        {"repeat four times",
         [&](auto call) {
             return Sequence::create({Repeat::create(quarterFrames(), 4), CallFunc::create(call)});
         },
         {6}},
        {"repeat for ever",
         [&](auto call) {
             return RepeatForever::create(Sequence::create({quarterFrames(), CallFunc::create(call)}));
         },
         {2, 3, 5, 6, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director::get().reset();
        std::vector<uint64_t> got;
        Node* n = Node::create();
        Ref<Node> keep(n);
        n->runAction(c.make([&] { got.push_back(Director::get().frameCount()); }));
        frames(10);
        EXPECT_EQ(got, c.calls);
    }
}

TEST_F(ActionTiming, RepeatForeverKeepsItsCycleWithoutDrift)
{
    // A 4.1 s cycle of a repeat-for-ever sequence: the call lands on frames 246, 492, ... for a minute.
    std::vector<uint64_t> calledAt;
    Node* n = Node::create();
    Ref<Node> keep(n);
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1), ScaleTo::create(0.1f, 1), DelayTime::create(3),
                          CallFunc::create([&] { calledAt.push_back(Director::get().frameCount()); })})));
    frames(60 * 60);
    ASSERT_EQ(calledAt.size(), 14u);
    for (size_t k = 0; k < calledAt.size(); ++k) EXPECT_EQ(calledAt[k], 246 * (k + 1)) << k;
}

TEST_F(ActionTiming, ClockStartsWhenTheActionIsRun)
{
    Scene* scene = runScene();
    Node* before = Node::create();
    Node* inTouch = Node::create();
    scene->addChild(before);
    scene->addChild(inTouch);
    before->runAction(MoveBy::create(1, {60, 0}));  // before the first frame: gets all of frame 1
    scene->addTouchListener({.began = [&](const Touches&) { inTouch->runAction(MoveBy::create(1, {60, 0})); }});
    frames(1);
    EXPECT_NEAR(before->position().x, 1, 1e-4);
    frames(9);
    Director::get().input().pushTouch(TouchPhase::Began, 0, {1, 1});
    frames(1);  // frame 11: run during input, no time yet on this frame's step
    EXPECT_EQ(inTouch->position().x, 0);
    frames(59);
    EXPECT_LT(inTouch->position().x, 60);
    frames(1);  // exactly 1 s of running time after the touch
    EXPECT_NEAR(inTouch->position().x, 60, 1e-3);
    EXPECT_EQ(inTouch->numberOfRunningActions(), 0);
}

TEST_F(ActionTiming, MovesRunningTogetherStack)
{
    // Two quick page turns move two pages, not one and a bit.
    Node* strip = Node::create();
    Ref<Node> keep(strip);
    strip->runAction(MoveBy::create(1, {-772, 0}));
    frames(12);
    strip->runAction(MoveBy::create(1, {-772, 0}));
    strip->runAction(MoveTo::create(0.5f, {strip->position().x, 30}));  // a "to" adds its own change as well
    frames(120);
    EXPECT_NEAR(strip->position().x, -1544, 1e-2);
    EXPECT_NEAR(strip->position().y, 30, 1e-3);
}

TEST_F(ActionTiming, AMoveRunningAloneLandsExactly)
{
    // Twelve page turns one after another: no rounding drift far off screen.
    Node* strip = Node::create();
    Ref<Node> keep(strip);
    strip->setPosition({386, 295});
    std::vector<Action*> turns;
    for (int i = 0; i < 12; ++i) turns.push_back(MoveBy::create(1, {-772, 0}));
    strip->runAction(Sequence::create(turns));
    frames(12 * 60);
    EXPECT_EQ(strip->position(), (Vec2{386 - 772 * 12, 295}));
}

TEST_F(ActionTiming, AnimateShowsFramesInTurnAndLoopsFromTheFirst)
{
    Sprite* s = Sprite::create("w10h10.png");
    Ref<Sprite> keep(s);
    s->runAction(RepeatForever::create(Animate::create({"w1h1.png", "w2h2.png", "w3h3.png", "w4h4.png"}, 0.1f)));
    struct Shown {
        int frame;
        const char* file;
    };
    const Shown cases[] = {{1, "w1h1.png"},  {5, "w1h1.png"},  {6, "w2h2.png"},  {12, "w3h3.png"}, {18, "w4h4.png"},
                           {23, "w4h4.png"}, {24, "w1h1.png"}, {30, "w2h2.png"}, {240, "w1h1.png"}};
    int at = 0;
    for (auto c : cases) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(s->file(), c.file) << "frame " << c.frame;
    }
    EXPECT_EQ(s->contentSize(), (Size{1, 1}));
}

TEST_F(ActionTiming, AnimateWithRestoreShowsTheFirstPictureAtTheEnd)
{
    Sprite* s = Sprite::create("w10h10.png");
    Ref<Sprite> keep(s);
    s->runAction(Animate::create({"w1h1.png", "w2h2.png"}, 0.1f, true));
    frames(9);
    EXPECT_EQ(s->file(), "w2h2.png");
    frames(3);
    EXPECT_EQ(s->file(), "w1h1.png");
}

// A node that says when it is destroyed.
struct Watched : Node {
    explicit Watched(bool* dead) : dead_(dead) {}
    ~Watched() override { *dead_ = true; }
    bool* dead_;
};

TEST_F(ActionTiming, CallbacksMayDestroyNodesAndRunActionsMidTick)
{
    Scene* scene = runScene();
    bool selfDead = false, otherDead = false;
    Node* self = Node::makeNode<Watched>(&selfDead);
    Node* other = Node::makeNode<Watched>(&otherDead);
    Node* late = Node::create();
    scene->addChild(self);
    scene->addChild(other);
    scene->addChild(late);
    Ref<Node> keepLate(late);  // to read it after it leaves the tree
    int afterRemoval = 0;
    other->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    // Frame 3: `late` removes itself. Frame 6: `self` removes itself and `other`
    // (both destroyed by the end of the step) and starts a move on `late`.
    late->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    self->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          self->removeFromParent();
                                          other->removeFromParent();
                                          late->runAction(MoveBy::create(0.5f, {10, 0}));
                                      }),
                                      CallFunc::create([&] { ++afterRemoval; })}));
    frames(6);
    EXPECT_TRUE(selfDead);
    EXPECT_TRUE(otherDead);
    EXPECT_EQ(afterRemoval, 1);  // the rest of that step still ran on the held node
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(Director::get().actions().count(), 1u);  // the new move only
    frames(30);
    EXPECT_NEAR(late->position().x, 10, 1e-3);
    EXPECT_EQ(Director::get().actions().count(), 0u);
}

TEST_F(ActionTiming, ActionsDieWithTheirNode)
{
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.2f, 2), ScaleTo::create(0.2f, 1)})));
    n->runAction(MoveBy::create(5, {1, 1}));
    frames(3);
    EXPECT_EQ(Director::get().actions().count(), 2u);
    n->removeFromParent();
    EXPECT_EQ(Director::get().actions().count(), 0u);
    frames(3);
}

}  // namespace

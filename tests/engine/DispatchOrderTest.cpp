// The dispatcher: top-drawn listeners hear first (z-order, then order of
// adding), the app-wide switch (keys too), touch histories, listeners that end
// with their node, no input during a fade, none on a screen after the event
// that leaves it, and touches that land on the view whatever they report.
#include <limits>

#include "EngineTestKit.h"

namespace {

using namespace lum;
using enginetest::EngineTest;

class DispatchOrder : public EngineTest {
protected:
    std::vector<std::string> heard;

    void listen(Node* n, const std::string& name)
    {
        n->addTouchListener({.began = [this, name](const Touches&) { heard.push_back(name); }});
        n->addKeyListener([this, name](int code) { heard.push_back(name + ":" + std::to_string(code)); });
    }
    static void touch(TouchPhase phase, Vec2 p)
    {
        Director::get().input().pushTouch(phase, 0, p);
        frames(1);
    }
};

TEST_F(DispatchOrder, TopDrawnHearsFirst)
{
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    Node* aChild = Node::create();
    Node* aBehind = Node::create();
    scene->addChild(a, 0);
    scene->addChild(b, 2);
    scene->addChild(c, 0);  // same z as a, added later: drawn over a
    scene->addChild(d, -1);
    a->addChild(aChild);
    a->addChild(aBehind, -5);  // drawn before its parent
    for (auto [n, name] : {std::pair<Node*, const char*>{scene, "scene"},
                           {a, "a"},
                           {b, "b"},
                           {c, "c"},
                           {d, "d"},
                           {aChild, "aChild"},
                           {aBehind, "aBehind"}})
        listen(n, name);
    touch(TouchPhase::Began, {10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c", "aChild", "a", "aBehind", "scene", "d"}));

    heard.clear();
    c->setLocalZOrder(3);  // now over b
    Director::get().input().pushKey(kKeyBack);
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"c:6", "b:6", "aChild:6", "a:6", "aBehind:6", "scene:6", "d:6"}));
}

TEST_F(DispatchOrder, TheSwitchStopsTouchesAndKeysAndIsTracedOnEveryCall)
{
    Scene* scene = runScene();
    listen(scene, "scene");
    auto& d = Director::get().dispatcher();
    d.setEnabled(false);
    d.setEnabled(false);
    touch(TouchPhase::Began, {1, 1});
    Director::get().input().pushKey(kKeyBack);
    frames(1);
    EXPECT_TRUE(heard.empty());
    d.setEnabled(true);
    Director::get().input().pushKey(kKeyBack);
    frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:6"}));
    EXPECT_EQ(traceCount("] input off\n"), 2);
    EXPECT_EQ(traceCount("] input on\n"), 1);
}

TEST_F(DispatchOrder, TouchesCarryPreviousAndStartLocations)
{
    Scene* scene = runScene();
    std::vector<Touch> seen;
    auto record = [&](const Touches& t) { seen.push_back(t.at(0)); };
    scene->addTouchListener({record, record, record, record});
    touch(TouchPhase::Began, {10, 10});
    touch(TouchPhase::Moved, {20, 25});
    touch(TouchPhase::Moved, {30, 40});
    touch(TouchPhase::Ended, {35, 45});
    touch(TouchPhase::Began, {100, 100});  // a new touch with the same id starts afresh
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].previous, (Vec2{10, 10}));
    EXPECT_EQ(seen[2].location, (Vec2{30, 40}));
    EXPECT_EQ(seen[2].previous, (Vec2{20, 25}));
    EXPECT_EQ(seen[2].start, (Vec2{10, 10}));
    EXPECT_EQ(seen[3].previous, (Vec2{30, 40}));
    EXPECT_EQ(seen[4].start, (Vec2{100, 100}));
    EXPECT_EQ(seen[4].previous, (Vec2{100, 100}));

    // One batch, two fingers: both in one call.
    size_t sizeBefore = 0;
    scene->removeAllListeners();
    scene->addTouchListener({.moved = [&](const Touches& t) { sizeBefore = t.size(); }});
    Director::get().input().pushTouch(TouchPhase::Moved, {{0, {1, 1}}, {1, {2, 2}}});
    frames(1);
    EXPECT_EQ(sizeBefore, 2u);
}

// A finger cannot leave the screen: whatever a window or a script reports, a
// touch lands on the 768 x 1024 view, and a location that is no number is no move.
TEST_F(DispatchOrder, TouchesLandOnTheViewAndNoNumberIsNoMove)
{
    Scene* scene = runScene();
    std::vector<std::string> seen;
    auto record = [&](const char* phase) {
        return [&seen, phase](const Touches& t) {
            seen.push_back(std::string(phase) + " " + traceNumber(t[0].location.x) + "," +
                           traceNumber(t[0].location.y) + " from " + traceNumber(t[0].previous.x) + "," +
                           traceNumber(t[0].previous.y));
        };
    };
    scene->addTouchListener({record("began"), record("moved"), record("ended"), record("cancelled")});
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    touch(TouchPhase::Began, {nan, 10});  // no place to begin: dropped
    touch(TouchPhase::Moved, {5, 5});
    touch(TouchPhase::Began, {-3e38f, -3e38f});
    touch(TouchPhase::Moved, {3e38f, 3e38f});
    touch(TouchPhase::Moved, {inf, 100});
    touch(TouchPhase::Moved, {nan, nan});
    touch(TouchPhase::Moved, {400, 1e7f});
    touch(TouchPhase::Ended, {nan, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"moved 5,5 from 5,5", "began 0,0 from 0,0", "moved 768,1024 from 0,0",
                                              "moved 768,1024 from 768,1024", "moved 768,1024 from 768,1024",
                                              "moved 400,1024 from 768,1024", "ended 400,1024 from 400,1024"}));
}

TEST_F(DispatchOrder, ListenersEndWithTheirNodeEvenMidDispatch)
{
    Scene* scene = runScene();
    Node* top = Node::create();
    Node* below = Node::create();
    scene->addChild(below, 0);
    scene->addChild(top, 1);
    listen(below, "below");
    // The top node's handler destroys the node below it: that one is not heard.
    top->addTouchListener({.began = [&](const Touches&) {
        heard.push_back("top");
        below->removeFromParent();
    }});
    EXPECT_EQ(Director::get().dispatcher().listenerCount(), 3u);
    touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
    EXPECT_EQ(Director::get().dispatcher().listenerCount(), 1u);
    top->removeFromParent();
    EXPECT_EQ(Director::get().dispatcher().listenerCount(), 0u);
}

TEST_F(DispatchOrder, NoInputReachesEitherSceneDuringAFade)
{
    Scene* from = runScene();
    listen(from, "from");
    frames(1);
    Scene* to = Scene::create();
    listen(to, "to");
    Director::get().replaceScene(to, 0.5f);
    touch(TouchPhase::Began, {1, 1});
    Director::get().input().pushKey(kKeyBack);
    frames(1);
    EXPECT_TRUE(heard.empty());  // neither the touch nor the back key
    frames(27);                  // 29 frames since the request
    EXPECT_EQ(Director::get().runningScene(), from);
    touch(TouchPhase::Began, {1, 1});  // the 30th: dropped, and the fade ends in it
    EXPECT_EQ(Director::get().runningScene(), to);
    touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"to"}));
}

TEST_F(DispatchOrder, AnEventThatLeavesTheScreenReachesNothingElseOnIt)
{
    // A touch and a key; a replacement at once and through a fade.
    for (bool key : {false, true}) {
        for (float fade : {0.0f, 0.5f}) {
            SCOPED_TRACE(std::string(key ? "key" : "touch") + " fade " + std::to_string(fade));
            heard.clear();
            Scene* from = runScene();
            Node* top = Node::create();
            Node* below = Node::create();
            from->addChild(below, 0);
            from->addChild(top, 1);
            listen(below, "below");
            Scene* to = Scene::create();
            listen(to, "to");
            auto leave = [&, fade] {
                heard.push_back("top");
                Director::get().replaceScene(to, fade);
            };
            top->addTouchListener({.began = [=](const Touches&) { leave(); }});
            top->addKeyListener([=](int) { leave(); });
            if (key) Director::get().input().pushKey(kKeyBack);
            else Director::get().input().pushTouch(TouchPhase::Began, 0, {1, 1});
            Director::get().input().pushKey(kKeyBack);  // the same frame, after it
            frames(1);
            EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
            frames(fade > 0 ? 30 : 1);
            ASSERT_EQ(Director::get().runningScene(), to);
            touch(TouchPhase::Began, {1, 1});
            EXPECT_EQ(heard, (std::vector<std::string>{"top", "to"}));
        }
    }
}

}  // namespace

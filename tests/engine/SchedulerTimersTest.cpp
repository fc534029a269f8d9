// Timers and per-frame updates: due times on the running clock (which stands
// still while the loop is stopped), repeats without drift, replacement by key,
// and callbacks that schedule, unschedule or destroy nodes.
#include "EngineTestKit.h"

namespace {

using namespace lum;
using enginetest::EngineTest;

class SchedulerTimers : public EngineTest {};

TEST_F(SchedulerTimers, PendingTimerKeepsItsRemainingTimeAcrossAStop)
{
    Node* n = Node::create();
    Ref<Node> keep(n);
    double firedAt = -1;
    n->scheduleOnce([&](float) { firedAt = Director::get().time(); }, 5.1f, "redirect");
    frames(120);  // 2 s, then 10 s in the background
    Director::get().stopAnimation();
    frames(600);
    Director::get().startAnimation();
    frames(185);  // 5.083 s of running time
    EXPECT_EQ(firedAt, -1);
    frames(1);
    EXPECT_NEAR(firedAt, 15.1, 1e-9);
    EXPECT_FALSE(n->isScheduled("redirect"));
}

TEST_F(SchedulerTimers, RepeatsComeAfterTheDelayThenEveryInterval)
{
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<uint64_t> frames;  // frames that call, within the first 900
    };
    const Case cases[] = {
        {"every 1 s after 12 s", 1.0f, Scheduler::kRepeatForever, 12.0f, {720, 780, 840, 900}},
        {"every 2.3 s after 0.5 s", 2.3f, Scheduler::kRepeatForever, 0.5f, {30, 168, 306, 444, 582, 720, 858}},
        {"three calls", 0.5f, 2, 1.0f, {60, 90, 120}},
        {"once", 0, 0, 0.2f, {12}},
        {"every frame from frame 1", 0, 3, 0, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director::get().reset();
        Node* n = Node::create();
        Ref<Node> keep(n);
        std::vector<uint64_t> got;
        n->schedule([&](float) { got.push_back(Director::get().frameCount()); }, c.interval, c.repeat, c.delay, "t");
        frames(900);
        EXPECT_EQ(got, c.frames);
    }
}

TEST_F(SchedulerTimers, UpdatesThenTimersInSchedulingOrder)
{
    struct Updating : Node {
        std::vector<std::string>* log;
        explicit Updating(std::vector<std::string>* l) : log(l) {}
        void update(float dt) override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    Node* n = Node::makeNode<Updating>(&log);
    Ref<Node> keep(n);
    n->scheduleOnce([&](float) { log.push_back("b"); }, 0.1f, "b");
    n->scheduleOnce([&](float) { log.push_back("a"); }, 0.1f, "a");
    n->scheduleUpdate();
    frames(6);
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[5], "update");
    EXPECT_EQ(log[6], "b");
    EXPECT_EQ(log[7], "a");
}

TEST_F(SchedulerTimers, SameKeyReplacesAndUnscheduleAllStopsTheUpdateButNotActions)
{
    struct Counting : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* n = Node::makeNode<Counting>();
    Ref<Node> keep(n);
    int first = 0, second = 0;
    n->scheduleOnce([&](float) { ++first; }, 0.1f, "k");
    n->scheduleOnce([&](float) { ++second; }, 0.2f, "k");
    EXPECT_EQ(Director::get().scheduler().timerCount(), 1u);
    n->scheduleUpdate();
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(12);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    n->schedule([&](float) { ++first; }, 0.1f, 0, "tick");
    n->unscheduleAllCallbacks();
    int updatesBefore = n->updates;
    frames(48);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(n->updates, updatesBefore);
    EXPECT_NEAR(n->position().x, 60, 1e-3);  // the action ran on
}

TEST_F(SchedulerTimers, CallbacksMayScheduleUnscheduleAndDestroy)
{
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int bCalls = 0, chained = 0, selfCalls = 0;
    // Both due on frame 6: a's callback cancels b's timer, destroys b, removes
    // itself, and schedules a new timer on a node that stays.
    a->scheduleOnce(
        [&](float) {
            ++selfCalls;
            b->unschedule("b");
            b->removeFromParent();
            a->removeFromParent();
            scene->scheduleOnce([&](float) { ++chained; }, 0, "chained");
        },
        0.1f, "a");
    b->scheduleOnce([&](float) { ++bCalls; }, 0.1f, "b");
    b->schedule([&](float) { ++bCalls; }, 0, 0, "every frame");
    frames(6);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(bCalls, 5);   // the per-frame timer on frames 1-5 only
    EXPECT_EQ(chained, 0);  // added during the tick: waits for the next one
    frames(1);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(Director::get().scheduler().timerCount(), 0u);
}

}  // namespace

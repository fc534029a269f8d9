#include "desktop/MonkeyEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "app/PlatformContract.h"
#include "desktop/MonkeyNote.h"
#include "desktop/MonkeyTargets.h"
#include "engine/Engine.h"

namespace lumora::desktop {

namespace {

// A screen class not entered for this many events is steered to; one never
// entered yet is overdue sooner.
constexpr long long kOverdue = 1500;
constexpr long long kOverdueFirst = 300;
constexpr double kSteerChance = 0.6;
// In the background the monkey brings the app back after at most this many events.
constexpr int kMaxBackgroundEvents = 6;
// A finger that stays down while other events happen (a scene change, keys,
// other fingers) has an id of its own.
constexpr int kHeldFinger = 20;

constexpr float kW = lum::kDesignSize.width, kH = lum::kDesignSize.height;

// The activity that selection button k starts, kButtonScreens[k - 1]: written
// out here, not read from the game's table, so a wrong table shows as a screen
// that is never reached. A deliberate second opinion, like kMonkeyScreens.
constexpr std::array<std::string_view, 10> kButtonScreens{
    "Level1", "Level2", "Level5", "Level4", "Level8", "Level6", "Level7", "Level3", "Level9", "Level10",
};

// Keys other than back that a keyboard or remote might send.
constexpr std::array<int, 10> kOtherKeys{0, 1, 4, 5, 7, 8, 13, 27, 66, 1000};

// What the monkey does next on a screen, and how often: a kind's weight out of
// the table's total. The back key's weight is the screen's (see step()).
enum class Kind {
    AimedTap,
    Drag,
    TapAnywhere,
    TapEdge,
    MultiTouch,
    Burst,
    Cancelled,
    BackKey,
    OtherKey,
    Background,
    PlatformWrite,
    Wait
};
struct Weight {
    Kind kind;
    int weight;
};
constexpr std::array<Weight, 12> kWeights{{
    {Kind::AimedTap, 30},
    {Kind::Drag, 14},
    {Kind::TapAnywhere, 8},
    {Kind::TapEdge, 4},
    {Kind::MultiTouch, 5},
    {Kind::Burst, 4},
    {Kind::Cancelled, 4},
    {Kind::BackKey, 0},  // the screen's
    {Kind::OtherKey, 1},
    {Kind::Background, 2},
    {Kind::PlatformWrite, 4},
    {Kind::Wait, 16},
}};

// Values the platform side may write, in range and out of it.
constexpr std::array<float, 11> kScaleRates{0.0f, 0.5f, 0.7f, 0.71f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.2f, -1.0f};

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string point(lum::Vec2 p) { return number(p.x) + " " + number(p.y); }

}  // namespace

struct MonkeyEvents::Impl {
    std::mt19937_64 rng;
    Host host;

    long long done = 0;  // events played before this one
    const std::map<std::string, long long>* lastEntered = nullptr;

    bool inBackground = false;
    int backgroundEvents = 0;

    bool holding = false;  // kHeldFinger is down
    lum::Vec2 heldAt;
    int heldEvents = 0;  // events until it lifts

    std::vector<Target> targets;

    bool step() { return host.step(); }

    bool frames(int n)
    {
        for (int i = 0; i < n; ++i)
            if (!step()) return false;
        return true;
    }

    // --- dice ---

    int intIn(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // One draw over kWeights, with the back key weighing backKeys.
    Kind pick(int backKeys)
    {
        int total = backKeys;
        for (const Weight& w : kWeights) total += w.weight;
        int roll = intIn(1, total);
        for (const Weight& w : kWeights)
            if ((roll -= w.kind == Kind::BackKey ? backKeys : w.weight) <= 0) return w.kind;
        return Kind::Wait;
    }
    float floatIn(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    template <class T>
    const T& pick(const std::vector<T>& v)
    {
        return v[static_cast<size_t>(intIn(0, static_cast<int>(v.size()) - 1))];
    }
    // Whole design units, so the trace shows exactly where the finger went.
    lum::Vec2 anywhere()
    {
        return {static_cast<float>(intIn(0, static_cast<int>(kW))), static_cast<float>(intIn(0, static_cast<int>(kH)))};
    }
    lum::Vec2 inside(const lum::Rect& b)
    {
        float x0 = std::max(0.0f, b.minX()), x1 = std::min(kW, b.maxX());
        float y0 = std::max(0.0f, b.minY()), y1 = std::min(kH, b.maxY());
        if (chance(0.5)) return {std::round((x0 + x1) / 2), std::round((y0 + y1) / 2)};
        return {std::round(floatIn(x0, x1)), std::round(floatIn(y0, y1))};
    }

    // Targets a finger can reach now (during a fade: the incoming screen).
    std::vector<const Target*> reachable()
    {
        targets.clear();
        if (lum::Scene* s = lum::Director::get().currentScene()) collectTargets(s, targets);
        std::vector<const Target*> v;
        for (const Target& t : targets)
            if (t.onCanvas) v.push_back(&t);
        return v;
    }

    // A target, half of the time one whose picture or text is the only one of
    // its kind on the screen: a button among a grid's hundred cells.
    const Target* aim(const std::vector<const Target*>& on)
    {
        if (chance(0.5)) {
            std::map<std::string_view, int> seen;
            for (const Target* t : on) ++seen[t->content];
            std::vector<const Target*> single;
            for (const Target* t : on)
                if (seen[t->content] == 1) single.push_back(t);
            if (!single.empty()) return pick(single);
        }
        return pick(on);
    }

    lum::Vec2 somewhere(const std::vector<const Target*>& on)
    {
        return on.empty() || chance(0.15) ? anywhere() : inside(aim(on)->box);
    }

    // --- input ---

    lum::InputQueue& input() { return lum::Director::get().input(); }
    void touch(lum::TouchPhase phase, int id, lum::Vec2 p) { input().pushTouch(phase, id, p); }

    bool tap(lum::Vec2 p)
    {
        monkeyNote("tap " + point(p));
        touch(lum::TouchPhase::Began, 0, p);
        if (!step()) return false;
        touch(lum::TouchPhase::Ended, 0, p);
        return step();
    }

    bool drag(lum::Vec2 a, lum::Vec2 b, int moves)
    {
        monkeyNote("drag " + point(a) + " " + point(b) + " " + std::to_string(moves));
        touch(lum::TouchPhase::Began, 0, a);
        for (int k = 1; k <= moves; ++k) {
            if (!step()) return false;
            float t = static_cast<float>(k) / static_cast<float>(moves);
            touch(lum::TouchPhase::Moved, 0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        if (!step()) return false;
        touch(lum::TouchPhase::Ended, 0, b);
        return step();
    }

    // A drag along a row or column of targets (grid cells, a keyboard) when
    // there is one, else to any target.
    bool dragTarget(const std::vector<const Target*>& on)
    {
        if (on.empty()) return drag(anywhere(), anywhere(), intIn(1, 12));
        const Target* from = aim(on);
        lum::Vec2 a = inside(from->box);
        std::vector<const Target*> line;
        for (const Target* t : on) {
            if (t == from) continue;
            if (std::fabs(t->box.midY() - from->box.midY()) < 2 || std::fabs(t->box.midX() - from->box.midX()) < 2)
                line.push_back(t);
        }
        const Target* to = !line.empty() && chance(0.6) ? pick(line) : pick(on);
        lum::Vec2 b = chance(0.1) ? anywhere() : lum::Vec2{std::round(to->box.midX()), std::round(to->box.midY())};
        return drag(a, b, intIn(1, 24));
    }

    lum::Vec2 edge()
    {
        switch (intIn(0, 4)) {
        case 0:
            return {0, static_cast<float>(intIn(0, static_cast<int>(kH)))};
        case 1:
            return {kW, static_cast<float>(intIn(0, static_cast<int>(kH)))};
        case 2:
            return {static_cast<float>(intIn(0, static_cast<int>(kW))), 0};
        case 3:
            return {static_cast<float>(intIn(0, static_cast<int>(kW))), kH};
        default:
            return {chance(0.5) ? 0 : kW, chance(0.5) ? 0 : kH};
        }
    }

    // Several fingers: all down in one batch, or one after another; the first
    // touch of a batch is not always finger 0.
    bool multiTouch(const std::vector<const Target*>& on)
    {
        int fingers = intIn(2, 4);
        int firstId = chance(0.7) ? 0 : intIn(1, 9);
        std::vector<lum::TouchPoint> pts;
        for (int i = 0; i < fingers; ++i) pts.push_back({firstId + i, somewhere(on)});
        int moves = intIn(0, 8);
        bool together = chance(0.5);
        monkeyNote(std::string("multi ") + (together ? "together " : "staggered ") + std::to_string(fingers) + " " +
                   point(pts[0].location) + " moves " + std::to_string(moves));
        if (together) {
            input().pushTouch(lum::TouchPhase::Began, pts);
        } else {
            for (const auto& p : pts) {
                touch(lum::TouchPhase::Began, p.id, p.location);
                if (!step()) return false;
            }
        }
        for (int m = 0; m < moves; ++m) {
            if (!step()) return false;
            for (auto& p : pts) p.location = p.location + lum::Vec2{floatIn(-30, 30), floatIn(-30, 30)};
            input().pushTouch(lum::TouchPhase::Moved, pts);
        }
        if (!step()) return false;
        if (together && chance(0.5)) {
            input().pushTouch(chance(0.2) ? lum::TouchPhase::Cancelled : lum::TouchPhase::Ended, pts);
        } else {
            // The last finger down lifts first, as often as not.
            if (chance(0.5)) std::reverse(pts.begin(), pts.end());
            for (const auto& p : pts) {
                touch(lum::TouchPhase::Ended, p.id, p.location);
                if (!step()) return false;
            }
        }
        return step();
    }

    // Taps (and now and then a back key) all queued inside one frame.
    bool burst(const std::vector<const Target*>& on)
    {
        int taps = intIn(2, 8);
        monkeyNote("burst " + std::to_string(taps));
        for (int i = 0; i < taps; ++i) {
            lum::Vec2 p = somewhere(on);
            touch(lum::TouchPhase::Began, 0, p);
            if (chance(0.3)) touch(lum::TouchPhase::Moved, 0, p + lum::Vec2{floatIn(-20, 20), floatIn(-20, 20)});
            touch(lum::TouchPhase::Ended, 0, p);
            if (chance(0.1)) input().pushKey(lum::kKeyBack);
        }
        return step();
    }

    bool cancelled(const std::vector<const Target*>& on)
    {
        lum::Vec2 p = somewhere(on);
        int moves = intIn(0, 5);
        monkeyNote("cancel " + point(p) + " moves " + std::to_string(moves));
        touch(lum::TouchPhase::Began, 0, p);
        for (int m = 0; m < moves; ++m) {
            if (!step()) return false;
            p = p + lum::Vec2{floatIn(-40, 40), floatIn(-40, 40)};
            touch(lum::TouchPhase::Moved, 0, p);
        }
        if (!step()) return false;
        touch(lum::TouchPhase::Cancelled, 0, p);
        return step();
    }

    // A finger put down now and lifted some events later.
    bool hold(const std::vector<const Target*>& on)
    {
        holding = true;
        heldAt = somewhere(on);
        heldEvents = intIn(1, 12);
        monkeyNote("hold " + point(heldAt) + " for " + std::to_string(heldEvents) + " events");
        touch(lum::TouchPhase::Began, kHeldFinger, heldAt);
        return step();
    }

    // Before each event: the held finger creeps, and at its time lifts (or the
    // system takes it away). The touch goes out with the event's first frame.
    void moveHeldFinger()
    {
        if (!holding) return;
        if (--heldEvents <= 0) {
            bool cancel = chance(0.2);
            monkeyNote(std::string(cancel ? "cancel" : "lift") + " held " + point(heldAt));
            touch(cancel ? lum::TouchPhase::Cancelled : lum::TouchPhase::Ended, kHeldFinger, heldAt);
            holding = false;
        } else if (chance(0.5)) {
            heldAt = heldAt + lum::Vec2{std::round(floatIn(-25, 25)), std::round(floatIn(-25, 25))};
            touch(lum::TouchPhase::Moved, kHeldFinger, heldAt);
        }
    }

    bool key(int code)
    {
        monkeyNote("key " + std::to_string(code));
        input().pushKey(code);
        return step();
    }

    bool wait()
    {
        int n = 0;
        int roll = intIn(1, 100);
        if (roll <= 50) n = intIn(1, 5);
        else if (roll <= 80) n = intIn(6, 60);
        else if (roll <= 95) n = intIn(60, 180);
        else n = intIn(180, 480);
        monkeyNote("wait " + std::to_string(n) + " frames");
        return frames(n);
    }

    bool platformWrite()
    {
        auto& store = lum::Settings::get();
        switch (intIn(0, 3)) {
        case 0:
        case 1: {
            bool v = chance(0.7);
            monkeyNote(std::string("setting ") + platform::kRewardKey + " bool " + (v ? "true" : "false"));
            store.platformSetBool(platform::kRewardKey, v);
            break;
        }
        case 2: {
            float v = chance(0.8) ? kScaleRates[static_cast<size_t>(intIn(0, static_cast<int>(kScaleRates.size()) - 1))]
                                  : std::round(floatIn(0.6f, 1.1f) * 100) / 100;
            monkeyNote(std::string("setting ") + platform::kBannerScaleKey + " float " + number(v));
            store.platformSetFloat(platform::kBannerScaleKey, v);
            break;
        }
        default: {
            bool v = chance(0.5);
            monkeyNote(std::string("setting ") + platform::kBannerTopKey + " bool " + (v ? "true" : "false"));
            store.platformSetBool(platform::kBannerTopKey, v);
            break;
        }
        }
        return step();
    }

    // --- steering towards a screen not seen for long ---

    std::string_view overdue()
    {
        std::string_view goal;
        long long longest = 0;
        for (std::string_view s : kMonkeyScreens) {
            auto it = lastEntered->find(std::string(s));
            long long since = it == lastEntered->end() ? done : done - it->second;
            long long limit = it == lastEntered->end() ? kOverdueFirst : kOverdue;
            if (since > limit && since - limit > longest) {
                longest = since - limit;
                goal = s;
            }
        }
        return goal;
    }

    static int buttonOf(std::string_view screen)
    {
        for (size_t k = 0; k < kButtonScreens.size(); ++k)
            if (kButtonScreens[k] == screen) return static_cast<int>(k) + 1;
        return 0;
    }

    // One step of the way to `goal`; false when it cannot help from here.
    bool steer(std::string_view goal, bool& alive)
    {
        lum::Director& d = lum::Director::get();
        lum::Scene* s = d.runningScene();
        if (!s) return false;
        std::string here = s->screenClass();
        if (here == goal) return false;
        monkeyNote("steer " + std::string(goal));
        if (d.isTransitionRunning() || d.currentScene() != s || !d.dispatcher().isEnabled()) {
            alive = frames(intIn(10, 40));
            return true;
        }
        reachable();
        auto tapOn = [&](const Target* t) {
            if (!t) return false;
            alive = tap({std::round(t->box.midX()), std::round(t->box.midY())});
            return true;
        };
        if (hasLayer(s, "ExitPopoupView") && tapOn(findTarget(targets, "exit_yes.png"))) return true;
        if (here == "StartScreen") {
            alive = frames(intIn(30, 120));
            return true;
        }
        if (here == "MainScreen") {
            if (goal == "StartScreen") alive = key(lum::kKeyBack);  // closes the app; it starts again
            else if (!tapOn(findTarget(targets, "MS_Btn_1.png"))) alive = frames(intIn(10, 40));
            return true;
        }
        if (here == "LevelScreen") {
            int k = buttonOf(goal);
            if (k == 0) {
                if (chance(0.5) || !tapOn(findTarget(targets, "Setting_2.png"))) alive = key(lum::kKeyBack);
                return true;
            }
            const Target* button = findTarget(targets, "LS_Levels_" + std::to_string(k) + ".png");
            if (!button) return false;
            float x = button->box.midX();
            if (x > 0 && x < kW) return tapOn(button);
            return tapOn(findTarget(targets, x <= 0 ? "LS_Prev.png" : "LS_Next.png"));
        }
        // An activity: the back key or the panel's back button opens the exit popup.
        if (chance(0.5) && tapOn(findTarget(targets, "btnback_1.png"))) return true;
        alive = key(lum::kKeyBack);
        return true;
    }

    // --- one event ---

    bool playOne()
    {
        if (inBackground) {
            ++backgroundEvents;
            int roll = backgroundEvents >= kMaxBackgroundEvents ? 100 : intIn(1, 14);
            if (roll <= 5) return wait();
            if (roll <= 8) return platformWrite();
            monkeyNote("foreground");
            inBackground = false;
            host.foreground();
            return step();
        }
        moveHeldFinger();
        if (std::string_view goal = overdue(); !goal.empty() && chance(kSteerChance)) {
            bool alive = true;
            if (steer(goal, alive)) return alive;
        }
        // The splash has nothing to press: mostly sit it out. In an activity
        // the back key comes less often, so the activities get played; on the
        // title menu it closes the app, and the splash comes round again.
        lum::Scene* running = lum::Director::get().runningScene();
        std::string here = running ? running->screenClass() : "";
        if (here == "StartScreen" && chance(0.6)) return wait();
        int backKeys = here == "MainScreen" ? 2 : here.rfind("Level", 0) == 0 && here != "LevelScreen" ? 3 : 6;
        std::vector<const Target*> on = reachable();
        if (!holding && chance(0.03)) return hold(on);
        switch (pick(backKeys)) {
        case Kind::AimedTap:
            return on.empty() ? tap(anywhere()) : tap(inside(aim(on)->box));
        case Kind::Drag:
            return dragTarget(on);
        case Kind::TapAnywhere:
            return tap(anywhere());
        case Kind::TapEdge:
            return tap(edge());
        case Kind::MultiTouch:
            return multiTouch(on);
        case Kind::Burst:
            return burst(on);
        case Kind::Cancelled:
            return cancelled(on);
        case Kind::BackKey:
            return key(lum::kKeyBack);
        case Kind::OtherKey:
            return key(kOtherKeys[static_cast<size_t>(intIn(0, static_cast<int>(kOtherKeys.size()) - 1))]);
        case Kind::Background:
            // Leaving the screen takes every finger away first, as the system does.
            if (holding) {
                monkeyNote("cancel held " + point(heldAt));
                touch(lum::TouchPhase::Cancelled, kHeldFinger, heldAt);
                holding = false;
                if (!step()) return false;
            }
            monkeyNote("background");
            inBackground = true;
            backgroundEvents = 0;
            host.background();
            return step();
        case Kind::PlatformWrite:
            return platformWrite();
        case Kind::Wait:
            break;
        }
        return wait();
    }
};

MonkeyEvents::MonkeyEvents(uint64_t seed, Host host) : impl_(std::make_unique<Impl>())
{
    // Apart from the game's generator; the constant keeps the two streams unlike.
    impl_->rng.seed(seed ^ 0x6d6f6e6b6579ull);
    impl_->host = std::move(host);
}

MonkeyEvents::~MonkeyEvents() = default;

bool MonkeyEvents::playOne(long long done, const std::map<std::string, long long>& lastEntered)
{
    impl_->done = done;
    impl_->lastEntered = &lastEntered;
    return impl_->playOne();
}

void MonkeyEvents::relaunched()
{
    impl_->inBackground = false;
    impl_->holding = false;
}

}  // namespace lumora::desktop

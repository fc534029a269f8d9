// Per-frame updates and timers. Time is the director's running time: a timer
// is due at (running time when scheduled) + delay, then every interval after
// that due time (not after the frame it fired on), so repeats do not drift.
//
// Entries are marked dead rather than erased while a tick runs, so callbacks
// may schedule, unschedule or destroy nodes (their own included); dead entries
// are swept at the end of the tick. A node is retained while its callback runs.
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/Director.h"

namespace lum {

namespace {
constexpr double kDueTolerance = 1e-6;
// A repeating timer catches up at most this many calls in one frame.
constexpr int kMaxCallsPerTick = 100;
}  // namespace

struct Scheduler::Impl {
    struct Update {
        Node* node;
        bool alive = true;
    };
    struct Timer {
        Node* node;
        std::string key;
        TimerCallback cb;
        double interval;
        unsigned repeatsLeft;  // kRepeatForever, or calls still to come after the next
        double due;
        double lastCall;
        bool alive = true;
    };

    std::vector<std::unique_ptr<Update>> updates;
    std::unordered_map<const Node*, Update*> updateOf;
    std::vector<std::unique_ptr<Timer>> timers;
    std::unordered_map<const Node*, std::vector<Timer*>> timersOf;
    size_t deadUpdates = 0, deadTimers = 0;
    size_t liveTimers = 0;
    bool ticking = false;

    void killTimer(Timer* t)
    {
        if (!t->alive) return;
        t->alive = false;
        t->cb = nullptr;  // frees captures now; a running call holds its own copy
        ++deadTimers;
        --liveTimers;
        auto it = timersOf.find(t->node);
        if (it != timersOf.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), t), v.end());
            if (v.empty()) timersOf.erase(it);
        }
    }

    void killUpdate(const Node* n)
    {
        auto it = updateOf.find(n);
        if (it == updateOf.end()) return;
        it->second->alive = false;
        ++deadUpdates;
        updateOf.erase(it);
    }

    Timer* findTimer(const Node* n, const std::string& key) const
    {
        auto it = timersOf.find(n);
        if (it == timersOf.end()) return nullptr;
        for (Timer* t : it->second)
            if (t->key == key) return t;
        return nullptr;
    }

    void sweep()
    {
        if (ticking) return;
        if (deadUpdates) {
            std::erase_if(updates, [](const auto& u) { return !u->alive; });
            deadUpdates = 0;
        }
        if (deadTimers) {
            std::erase_if(timers, [](const auto& t) { return !t->alive; });
            deadTimers = 0;
        }
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::tick(float dt)
{
    Impl& m = *impl_;
    m.ticking = true;
    const double now = Director::get().runningTime();

    // What is added during the tick waits for the next one.
    size_t n = m.updates.size();
    for (size_t i = 0; i < n; ++i) {
        Impl::Update* u = m.updates[i].get();
        if (!u->alive) continue;
        Node* node = u->node;
        node->retain();
        node->update(dt);
        node->release();
    }

    n = m.timers.size();
    for (size_t i = 0; i < n; ++i) {
        Impl::Timer* t = m.timers[i].get();
        for (int calls = 0; t->alive && now >= t->due - kDueTolerance && calls < kMaxCallsPerTick; ++calls) {
            auto elapsed = static_cast<float>(now - t->lastCall);
            t->lastCall = now;
            TimerCallback cb = t->cb;  // the entry may be replaced during the call
            Node* node = t->node;
            bool again = t->interval > 0;
            if (t->repeatsLeft == 0) {
                m.killTimer(t);
            } else {
                if (t->repeatsLeft != kRepeatForever) --t->repeatsLeft;
                t->due = t->interval > 0 ? t->due + t->interval : now;
            }
            node->retain();
            if (cb) cb(elapsed);
            node->release();
            if (!again) break;  // interval 0: once a frame
        }
    }
    m.ticking = false;
    m.sweep();
}

void Scheduler::scheduleUpdate(Node* n)
{
    if (!n || impl_->updateOf.count(n)) return;
    impl_->updates.push_back(std::make_unique<Impl::Update>(Impl::Update{n}));
    impl_->updateOf[n] = impl_->updates.back().get();
}

void Scheduler::unscheduleUpdate(Node* n)
{
    impl_->killUpdate(n);
    impl_->sweep();
}

void Scheduler::schedule(Node* n, TimerCallback cb, float interval, unsigned repeat, float delay,
                         const std::string& key)
{
    if (!n) return;
    Impl& m = *impl_;
    // The same key again replaces the timer (it then runs in the new one's place in the order).
    if (Impl::Timer* old = m.findTimer(n, key)) m.killTimer(old);
    double now = Director::get().runningTime();
    auto t = std::make_unique<Impl::Timer>(
        Impl::Timer{n, key, std::move(cb), std::max(0.0f, interval), repeat, now + std::max(0.0f, delay), now});
    m.timersOf[n].push_back(t.get());
    m.timers.push_back(std::move(t));
    ++m.liveTimers;
    m.sweep();
}

void Scheduler::unschedule(Node* n, const std::string& key)
{
    if (Impl::Timer* t = impl_->findTimer(n, key)) impl_->killTimer(t);
    impl_->sweep();
}

void Scheduler::unscheduleAll(Node* n)
{
    Impl& m = *impl_;
    m.killUpdate(n);
    auto it = m.timersOf.find(n);
    if (it != m.timersOf.end()) {
        std::vector<Impl::Timer*> list = it->second;
        for (Impl::Timer* t : list) m.killTimer(t);
    }
    m.sweep();
}

bool Scheduler::isScheduled(const Node* n, const std::string& key) const { return impl_->findTimer(n, key) != nullptr; }

size_t Scheduler::timerCount() const { return impl_->liveTimers; }

size_t Scheduler::finiteTimerCount() const
{
    size_t n = 0;
    for (const auto& t : impl_->timers)
        if (t->alive && t->repeatsLeft != kRepeatForever) ++n;
    return n;
}

}  // namespace lum

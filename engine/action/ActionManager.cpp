// The running actions of every node, stepped once a frame in the order they
// were run. Each entry remembers the running time of its last step, so an
// action run during a frame's input or timer phase gets no time on that
// frame's step, and one run before the first frame gets all of frame 1.
//
// While a step runs, its action and its node are retained: a callback may
// remove or destroy its own node, other nodes, or run new actions (those wait
// for the next tick). Entries are swept at the end of a tick.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/action/Action.h"
#include "engine/scene/Scheduler.h"

namespace lum {

struct ActionManager::Impl {
    struct Entry {
        Action* action;
        Node* target;
        double last;
        bool alive = true;
    };
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget;
    size_t dead = 0;
    bool ticking = false;

    void kill(Entry* e)
    {
        if (!e->alive) return;
        e->alive = false;
        ++dead;
        auto it = byTarget.find(e->target);
        if (it != byTarget.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), e), v.end());
            if (v.empty()) byTarget.erase(it);
        }
        e->action->release();
    }

    void sweep()
    {
        if (ticking || dead == 0) return;
        std::erase_if(entries, [](const auto& e) { return !e->alive; });
        dead = 0;
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager()
{
    for (auto& e : impl_->entries)
        if (e->alive) e->action->release();
}

void ActionManager::tick(float)
{
    Impl& m = *impl_;
    m.ticking = true;
    const double now = Director::get().runningTime();
    size_t n = m.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Impl::Entry* e = m.entries[i].get();
        if (!e->alive) continue;
        auto dt = static_cast<float>(now - e->last);
        e->last = now;
        Action* a = e->action;
        Node* target = e->target;
        a->retain();
        target->retain();
        a->step(dt);
        if (e->alive && a->isDone()) {
            a->stop();
            m.kill(e);
        }
        target->release();  // may destroy the node, which removes its entries
        a->release();
    }
    m.ticking = false;
    // Lazily: destroying a big tree outside a tick only marks its entries.
    if (m.dead > 64 || m.dead * 2 > m.entries.size()) m.sweep();
}

void ActionManager::add(Action* a, Node* target)
{
    if (!a || !target) return;
    a->retain();
    auto e = std::make_unique<Impl::Entry>(Impl::Entry{a, target, Director::get().runningTime()});
    impl_->byTarget[target].push_back(e.get());
    impl_->entries.push_back(std::move(e));
    a->startWithTarget(target);
}

void ActionManager::remove(Action* a)
{
    if (!a) return;
    Impl& m = *impl_;
    auto it = m.byTarget.find(a->target());
    if (it != m.byTarget.end()) {
        for (Impl::Entry* e : it->second)
            if (e->action == a) {
                m.kill(e);
                return;
            }
    }
    for (auto& e : m.entries)  // a finished inner step may have cleared target()
        if (e->alive && e->action == a) {
            m.kill(e.get());
            return;
        }
}

void ActionManager::removeAll(Node* target)
{
    Impl& m = *impl_;
    auto it = m.byTarget.find(target);
    if (it == m.byTarget.end()) return;
    std::vector<Impl::Entry*> list = std::move(it->second);
    m.byTarget.erase(it);
    for (Impl::Entry* e : list) {
        e->alive = false;
        ++m.dead;
        e->action->release();
    }
}

int ActionManager::countFor(const Node* target) const
{
    auto it = impl_->byTarget.find(target);
    return it == impl_->byTarget.end() ? 0 : static_cast<int>(it->second.size());
}

size_t ActionManager::count() const { return impl_->entries.size() - impl_->dead; }

}  // namespace lum

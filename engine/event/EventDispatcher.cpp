// The app's one dispatcher. Listeners hear events in reverse drawing order
// (what is drawn on top first); none consumes. A snapshot of the listeners is
// taken per event and their nodes are retained, so a handler may remove or
// destroy nodes, add listeners (heard from the next event) or switch input off.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Trace.h"
#include "engine/event/Events.h"
#include "engine/scene/Node.h"

namespace lum {

namespace {

struct Listener {
    Node* node;
    bool isKey;
    TouchHandlers touch;
    KeyCallback key;
    bool alive = true;
};

struct TouchState {
    Vec2 start, last;
};

bool isUnder(const Node* n, const Node* root)
{
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

}  // namespace

struct EventDispatcher::Impl {
    std::unordered_map<const Node*, std::vector<std::shared_ptr<Listener>>> byNode;
    size_t count = 0;
    std::map<int, TouchState> touches;
    std::vector<Node*> order;  // scratch of collect()
    bool dispatching = false;
    bool stopped = false;  // stopDelivery() during this dispatch

    // Listening nodes under `n` in drawing order, as Node::visit draws them.
    void collect(Node* n)
    {
        const auto& kids = n->children();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect(kids[i]);
        if (n->listeners_ > 0) order.push_back(n);
        for (; i < kids.size(); ++i) collect(kids[i]);
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::setEnabled(bool on)
{
    enabled_ = on;
    Trace::get().emit(TraceKind::Input, on ? "on" : "off");
}

void EventDispatcher::addTouch(Node* n, TouchHandlers handlers)
{
    if (!n) return;
    impl_->byNode[n].push_back(std::make_shared<Listener>(Listener{n, false, std::move(handlers), {}}));
    ++n->listeners_;
    ++impl_->count;
}

void EventDispatcher::addKey(Node* n, KeyCallback onKeyReleased)
{
    if (!n) return;
    impl_->byNode[n].push_back(std::make_shared<Listener>(Listener{n, true, {}, std::move(onKeyReleased)}));
    ++n->listeners_;
    ++impl_->count;
}

void EventDispatcher::removeAll(Node* n)
{
    if (!n || n->listeners_ == 0) return;
    auto it = impl_->byNode.find(n);
    if (it != impl_->byNode.end()) {
        for (auto& l : it->second) l->alive = false;  // a running dispatch skips them
        impl_->count -= it->second.size();
        impl_->byNode.erase(it);
    }
    n->listeners_ = 0;
}

void EventDispatcher::stopDelivery()
{
    if (impl_->dispatching) impl_->stopped = true;
}

size_t EventDispatcher::listenerCount() const { return impl_->count; }

void EventDispatcher::resetTouches() { impl_->touches.clear(); }

void EventDispatcher::reset()
{
    enabled_ = true;
    impl_->touches.clear();
}

void EventDispatcher::dispatch(Node* root, const InputEvent& e)
{
    Impl& m = *impl_;
    const bool isTouch = e.kind == InputEvent::Kind::Touch;
    const bool ending = isTouch && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled);
    if (!enabled_ || !root) {
        if (ending)
            for (const auto& p : e.points) m.touches.erase(p.id);
        return;
    }

    Touches touches;
    if (isTouch) {
        touches.reserve(e.points.size());
        for (const auto& p : e.points) {
            Vec2 at = p.location;
            auto known = m.touches.find(p.id);
            if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
                if (e.phase == TouchPhase::Began || known == m.touches.end()) continue;
                at = known->second.last;
            } else if (view_.width > 0 && view_.height > 0) {
                at = {std::clamp(at.x, 0.0f, view_.width), std::clamp(at.y, 0.0f, view_.height)};
            }
            auto [it, fresh] = m.touches.try_emplace(p.id, TouchState{at, at});
            TouchState& st = it->second;
            if (e.phase == TouchPhase::Began && !fresh) st = {at, at};
            touches.push_back({p.id, at, st.last, st.start});
            st.last = at;
        }
        if (ending)
            for (const auto& p : e.points) m.touches.erase(p.id);
        if (touches.empty()) return;
    }

    // The snapshot: top-drawn node first, each node's listeners in the order added.
    m.order.clear();
    m.collect(root);
    std::vector<std::shared_ptr<Listener>> calls;
    calls.reserve(m.order.size());
    for (auto n = m.order.rbegin(); n != m.order.rend(); ++n) {
        auto it = m.byNode.find(*n);
        if (it == m.byNode.end()) continue;
        for (const auto& l : it->second)
            if (l->isKey != isTouch) calls.push_back(l);
    }
    std::vector<Node*> held;
    held.reserve(calls.size());
    for (const auto& l : calls) {
        l->node->retain();
        held.push_back(l->node);
    }

    m.dispatching = true;
    m.stopped = false;
    for (const auto& l : calls) {
        if (m.stopped) break;
        // A listener removed by an earlier handler, or whose node left the tree,
        // is not heard. Input switched off by a handler takes effect from the next event.
        if (!l->alive || !isUnder(l->node, root)) continue;
        if (!isTouch) {
            if (KeyCallback cb = l->key) cb(e.keyCode);
            continue;
        }
        const TouchCallback* which = nullptr;
        switch (e.phase) {
        case TouchPhase::Began:
            which = &l->touch.began;
            break;
        case TouchPhase::Moved:
            which = &l->touch.moved;
            break;
        case TouchPhase::Ended:
            which = &l->touch.ended;
            break;
        case TouchPhase::Cancelled:
            which = &l->touch.cancelled;
            break;
        }
        if (TouchCallback cb = *which) cb(touches);
    }
    m.dispatching = false;
    for (Node* n : held) n->release();
}

void InputQueue::pushTouch(TouchPhase phase, std::vector<TouchPoint> points)
{
    if (points.empty()) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = phase;
    e.points = std::move(points);
    events_.push_back(std::move(e));
}

void InputQueue::pushKey(int keyCode)
{
    InputEvent e;
    e.kind = InputEvent::Kind::KeyReleased;
    e.keyCode = keyCode;
    events_.push_back(std::move(e));
}

}  // namespace lum

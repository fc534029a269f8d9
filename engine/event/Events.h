// Touches, keys and the one event dispatcher of the app.
//
// Backends and the script runner push raw events into the InputQueue; the
// director delivers them at the start of the next frame. Listeners are attached
// to nodes (Node::addTouchListener / addKeyListener) and hear events in
// scene-graph order: what is drawn on top hears first. None consumes an event,
// but one that leaves the screen (a scene replacement asked for by a handler)
// reaches no further listener of it. While the dispatcher is disabled
// (TouchOn/TouchOff of the screens) neither touches nor keys reach anyone;
// while a fade runs neither reaches either scene.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace lum {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // view = design canvas, origin bottom left
    Vec2 previous;
    Vec2 start;
};

using Touches = std::vector<Touch>;
using TouchCallback = std::function<void(const Touches&)>;
using KeyCallback = std::function<void(int keyCode)>;

// The four phases of an all-at-once touch listener. Any may be empty.
struct TouchHandlers {
    TouchCallback began{}, moved{}, ended{}, cancelled{};
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The device's back key, and other key codes the desktop maps.
inline constexpr int kKeyBack = 6;

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

struct InputEvent {
    enum class Kind { Touch, KeyReleased } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    std::vector<TouchPoint> points;  // one or more touches in one batch
    int keyCode = 0;
};

class InputQueue {
public:
    void pushTouch(TouchPhase phase, std::vector<TouchPoint> points);
    void pushTouch(TouchPhase phase, int id, Vec2 location) { pushTouch(phase, {{id, location}}); }
    void pushKey(int keyCode);
    bool empty() const { return events_.empty(); }
    void clear() { events_.clear(); }
    std::deque<InputEvent>& events() { return events_; }

private:
    std::deque<InputEvent> events_;
};

class EventDispatcher {
public:
    // Traced as "input on" / "input off" on every call, changed or not.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // Delivers one event to the listeners under `root`, top-drawn first. Keeps
    // the previous and start locations of every touch id. A finger cannot
    // leave the screen: locations are clamped to the view (once it has a
    // size), and one that is no number reads as the touch's last location (a
    // touch that begins so is dropped).
    void dispatch(Node* root, const InputEvent& e);
    // The event being dispatched reaches no further listener: its screen is
    // being left (the director calls it on a replacement). Outside a dispatch
    // it does nothing.
    void stopDelivery();
    void setViewSize(Size s) { view_ = s; }

    // Node hooks (Node.cpp): listeners end with their node.
    void addTouch(Node* n, TouchHandlers handlers);
    void addKey(Node* n, KeyCallback onKeyReleased);
    void removeAll(Node* n);
    size_t listenerCount() const;
    // Forgets touch ids (a scene change, a cancelled stream).
    void resetTouches();
    // Enabled again and no touch ids, untraced (Director::reset).
    void reset();

    EventDispatcher();
    ~EventDispatcher();

private:
    bool enabled_ = true;
    Size view_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lum

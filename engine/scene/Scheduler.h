// Timers, per-frame updates and the running actions of every node. Entries are
// keyed by node and end with it. Time is the frame loop's running time: it does
// not pass while the loop is stopped, so a pending timer keeps what it has left.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace lum {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    // One frame: per-frame updates, then timers that reach their time (each on
    // the first frame at or after it), in the order they were scheduled.
    void tick(float dt);

    void scheduleUpdate(Node* n);
    void unscheduleUpdate(Node* n);
    void schedule(Node* n, TimerCallback cb, float interval, unsigned repeat, float delay,
                  const std::string& key);  // repeat = kRepeatForever for ever
    void unschedule(Node* n, const std::string& key);
    void unscheduleAll(Node* n);  // timers and the update
    bool isScheduled(const Node* n, const std::string& key) const;
    size_t timerCount() const;
    // Timers that will stop by themselves (once or a given number of times).
    size_t finiteTimerCount() const;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    // Steps every running action once, in the order they were run.
    void tick(float dt);
    void add(Action* a, Node* target);  // takes a count of the action
    void remove(Action* a);
    void removeAll(Node* target);
    int countFor(const Node* target) const;
    size_t count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lum

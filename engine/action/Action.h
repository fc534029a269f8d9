// Timed actions on nodes. An action is created auto-released and run on a node
// with node->runAction(a); it dies with the node or when it is done.
//
// Timing: an action's clock starts when it is run and advances with the frame
// loop's running time (not while the loop is stopped), so a 1 s action run in a
// touch handler ends exactly 1 s of running time later. Sequences hand leftover
// time to their next step, so chained timings do not drift by a frame.
// "To" actions start from the value the node has when they start. Moves add
// displacements, so two moves running together on one node stack.
//
//   node->runAction(Sequence::create({
//       DelayTime::create(0.5f),
//       Spawn::create({JumpTo::create(0.5f, {417, 57}, 150, 1), ScaleTo::create(0.5f, 1.0f)}),
//       CallFunc::create([this] { landed(); })}));
#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace lum {

class Node;

class Action : public RefCounted {
public:
    // Called once when the action starts on `target`.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds of running time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // A copy ready to run again (Repeat restarts its inner action with it).
    virtual Action* clone() const = 0;
    virtual float duration() const { return 0; }
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action that runs over a duration: update(t) with t from 0 to 1.
class IntervalAction : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ - 1e-6f && started_; }
    float duration() const override { return duration_; }
    float elapsed() const { return static_cast<float>(elapsed_); }
    // t in [0, 1]; eased wrappers pass their curve's value (may leave [0, 1]).
    virtual void update(float t) = 0;
    // Leftover time past the end in the last step (handed on by Sequence). It
    // may be a hair below zero when the end was reached within the tolerance.
    double overshoot() const { return overshoot_; }

protected:
    explicit IntervalAction(float d) : duration_(d < 0 ? 0 : d) {}
    float duration_;
    double elapsed_ = 0;  // double: long sequences must not drift by a frame
    double overshoot_ = 0;
    bool started_ = false;
};

// --- movement ---
// A move by a displacement, or (MoveTo) to a place: the displacement is then
// worked out from where the node is when the move starts.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float d, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    MoveBy(float d, Vec2 delta, std::optional<Vec2> end) : IntervalAction(d), delta_(delta), end_(end) {}
    friend struct MoveTo;
    Vec2 delta_;
    std::optional<Vec2> end_;  // MoveTo's target
    Vec2 applied_;             // displacement given so far (moves stack)
    Vec2 base_;                // where the node would be without this move
    Vec2 lastSet_;             // the position this move last gave the node
};
struct MoveTo {
    static MoveBy* create(float d, Vec2 target);
};
// Jumps along a displacement, or (JumpTo) to a place, as MoveBy and MoveTo.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float d, Vec2 delta, float height, int jumps);
    void update(float t) override;
    Action* clone() const override;
private:
    JumpBy(float d, Vec2 delta, std::optional<Vec2> end, float h, int j) : MoveBy(d, delta, end), height_(h), jumps_(j)
    {}
    friend struct JumpTo;
    float height_;
    int jumps_;
};
struct JumpTo {
    static JumpBy* create(float d, Vec2 target, float height, int jumps);
};
// Instant move.
class Place : public IntervalAction {
public:
    static Place* create(Vec2 p);
    void update(float t) override;
    Action* clone() const override;
private:
    explicit Place(Vec2 p) : IntervalAction(0), p_(p) {}
    Vec2 p_;
};

// --- scale, rotation, opacity ---
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
private:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};
// Turns by an angle, or (RotateTo) to an angle the short way round from where
// the node is when it starts.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float d, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
private:
    RotateBy(float d, float delta, std::optional<float> end) : IntervalAction(d), delta_(delta), end_(end) {}
    friend struct RotateTo;
    float start_ = 0, delta_;
    std::optional<float> end_;
};
struct RotateTo {
    static RotateBy* create(float d, float degrees);
};
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float d, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    FadeTo(float d, uint8_t o) : IntervalAction(d), end_(o) {}
    uint8_t start_ = 255, end_;
};
struct FadeIn {
    static FadeTo* create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static FadeTo* create(float d) { return FadeTo::create(d, 0); }
};

class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float d);
    void update(float) override {}
    Action* clone() const override;
private:
    explicit DelayTime(float d) : IntervalAction(d) {}
};

// A whole-percentage change of a ProgressBar.
class ProgressFromTo : public IntervalAction {
public:
    static ProgressFromTo* create(float d, float fromPercent, float toPercent);
    void update(float t) override;
    Action* clone() const override;
private:
    ProgressFromTo(float d, float f, float to) : IntervalAction(d), from_(f), to_(to) {}
    float from_, to_;
};

// Frame animation: shows the pictures in turn, `delay` seconds each, on a Sprite.
// With restoreFirst, the first picture is shown again when it ends.
class Animate : public IntervalAction {
public:
    static Animate* create(std::vector<std::string> frames, float delayPerFrame, bool restoreFirst = false);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
private:
    Animate(std::vector<std::string> f, float delay, bool restore);
    std::vector<std::string> frames_;
    // Each frame shown once stays loaded while the animation lives: a frame
    // between two showings is not let go and decoded again.
    std::vector<TextureCache::Use> shownFrames_;
    float delay_;
    bool restore_;
    int shown_ = -1;
};

// --- composition ---
// Owns a list of actions that run on its target; Sequence and Spawn differ only
// in how they step them.
template <class Self>
class Composite : public IntervalAction {
public:
    static Self* create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }
    static Self* create(const std::vector<Action*>& actions);
    void update(float) override {}
    Action* clone() const override;
protected:
    Composite(float d, const std::vector<Action*>& a) : IntervalAction(d), actions_(a.begin(), a.end()) {}
    std::vector<Ref<Action>> actions_;  // none null
};
// Runs its actions one after the other.
class Sequence : public Composite<Sequence> {
public:
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
private:
    friend class Composite<Sequence>;
    explicit Sequence(const std::vector<Action*>& a);
    size_t current_ = 0;
    bool done_ = false;
};
// Runs its actions together; lasts as long as the longest.
class Spawn : public Composite<Spawn> {
public:
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
private:
    friend class Composite<Spawn>;
    explicit Spawn(const std::vector<Action*>& a);
};
class Repeat : public IntervalAction {
public:
    static Repeat* create(Action* action, unsigned times);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    void stop() override;
    Action* clone() const override;
private:
    Repeat(Action* a, unsigned n);
    Ref<Action> inner_;
    unsigned times_, done_ = 0;
};
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;
private:
    explicit RepeatForever(Action* a) : inner_(a) {}
    Ref<Action> inner_;
};
class CallFunc : public IntervalAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override;
private:
    explicit CallFunc(std::function<void()> fn) : IntervalAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};
// Removes the node from its parent.
class RemoveSelf : public IntervalAction {
public:
    static RemoveSelf* create();
    void update(float t) override;
    Action* clone() const override;
private:
    RemoveSelf() : IntervalAction(0) {}
};

// --- easing ---
// Back-out: overshoots slightly past the end, then settles (s = 1.70158).
class EaseBackOut : public IntervalAction {
public:
    static EaseBackOut* create(IntervalAction* inner);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
    static float curve(float t);
private:
    explicit EaseBackOut(IntervalAction* inner);
    Ref<IntervalAction> inner_;
};

}  // namespace lum

// Every action of Action.h. Interval actions keep their elapsed time in double
// and report the time past their end; the composites hand that time on, so a
// chain of steps ends on the frame its total duration says.
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace lum {

namespace {

// In seconds. Summed frame times can fall a hair short of a duration; an action this close to its
// end counts as finished instead of needing one more frame.
constexpr double kEndTolerance = 1e-6;

// Moves stack: each adds only its own displacement. While nothing else moves
// the node, the position is base + offset (one rounding), so a long run of
// page turns lands exactly; when something else moved it since our last
// update, the base follows that change.
Vec2 stackedPosition(const Node& n, Vec2 offset, Vec2 applied, Vec2& base, Vec2& lastSet)
{
    Vec2 cur = n.position();
    // What we added last is taken off, so the base keeps only the foreign movement. With base 100
    // and 10 applied the node is at 110; if another action moves it to 115, the base becomes 105,
    // and an offset of 20 then gives 125.
    if (!(cur == lastSet)) base = cur - applied;
    lastSet = base + offset;
    return lastSet;
}
// A repeat of a very short inner action catches up at most this many runs a frame.
constexpr int kMaxRunsPerStep = 10000;

// The caller owns nothing: an action that nobody retains goes when the autorelease pool is
// drained.
template <class T>
T* autoreleased(T* a)
{
    a->autorelease();
    return a;
}

// An action that is not an interval action counts as having used up all the time it was given.
double overshootOf(const Action* a)
{
    auto* i = dynamic_cast<const IntervalAction*>(a);
    return i ? i->overshoot() : 0.0;
}

}  // namespace

// --- interval ---

void IntervalAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Clearing the clock here lets the same object run again, which Repeat and RepeatForever rely
    // on between rounds.
    elapsed_ = 0;
    overshoot_ = 0;
    started_ = false;
}

// Turns the time run so far into a fraction for update. The finishing step passes exactly 1, so
// end values are met whatever the frame length: 0.8 s into a 1 s action, a frame of 0.3 s gives
// update(1) and an overshoot of 0.1 s. A zero duration takes this branch at once and never reaches
// the division.
void IntervalAction::step(float dt)
{
    started_ = true;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kEndTolerance) {
        overshoot_ = elapsed_ - duration_;
        update(1.0f);
    } else {
        overshoot_ = 0;
        // Because of the tolerance, the time handed on by a finished step can be slightly below
        // zero, hence the lower bound.
        update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
    }
}

// --- movement ---

MoveBy* MoveBy::create(float d, Vec2 delta) { return autoreleased(new MoveBy(d, delta, std::nullopt)); }

// An absolute move is a MoveBy with an end point; its displacement is worked out at the start,
// when the node's position is known.
MoveBy* MoveTo::create(float d, Vec2 target) { return autoreleased(new MoveBy(d, {}, target)); }

void MoveBy::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    applied_ = {};
    // Both begin at the node's position, so the first update sees no foreign movement.
    base_ = lastSet_ = t ? t->position() : Vec2{};
    if (end_) delta_ = t ? *end_ - t->position() : Vec2{};
}

void MoveBy::update(float t)
{
    if (!target_) return;
    // The whole displacement since the start, not the part added by this frame; applied_ keeps it
    // for the next update's comparison.
    Vec2 want = delta_ * t;
    target_->setPosition(stackedPosition(*target_, want, applied_, base_, lastSet_));
    applied_ = want;
}

// end_ is copied along with delta_, so the clone of an absolute move measures its displacement
// anew from where its own target stands.
Action* MoveBy::clone() const { return autoreleased(new MoveBy(duration_, delta_, end_)); }

JumpBy* JumpBy::create(float d, Vec2 delta, float height, int jumps)
{
    return autoreleased(new JumpBy(d, delta, std::nullopt, height, jumps));
}

JumpBy* JumpTo::create(float d, Vec2 target, float height, int jumps)
{
    return autoreleased(new JumpBy(d, {}, target, height, jumps));
}

void JumpBy::update(float t)
{
    if (!target_) return;
    // frac runs from 0 to 1 within each jump, and 4 * frac * (1 - frac) is a parabola that is 0 at
    // both ends and 1 in the middle. With two jumps, t = 0.25 gives frac 0.5: the top of the first
    // jump, height_ above the straight path.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1.0f) frac = 0;  // lands exactly
    Vec2 want{delta_.x * t, height_ * 4 * frac * (1 - frac) + delta_.y * t};
    target_->setPosition(stackedPosition(*target_, want, applied_, base_, lastSet_));
    applied_ = want;
}

Action* JumpBy::clone() const { return autoreleased(new JumpBy(duration_, delta_, end_, height_, jumps_)); }

Place* Place::create(Vec2 p) { return autoreleased(new Place(p)); }

void Place::update(float)
{
    // Sets the position outright. A move running on the same node takes this as a foreign change
    // and shifts its base.
    if (target_) target_->setPosition(p_);
}

Action* Place::clone() const { return create(p_); }

// --- scale, rotation, opacity ---

ScaleTo* ScaleTo::create(float d, float s) { return autoreleased(new ScaleTo(d, s, s)); }

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }

// The start scale is read when the action begins, not when it is created, so within a sequence it
// continues from what the earlier steps left.
void ScaleTo::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    if (t) {
        startX_ = t->scaleX();
        startY_ = t->scaleY();
    }
}

void ScaleTo::update(float t)
{
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

Action* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

RotateBy* RotateBy::create(float d, float degrees) { return autoreleased(new RotateBy(d, degrees, std::nullopt)); }

RotateBy* RotateTo::create(float d, float degrees) { return autoreleased(new RotateBy(d, 0, degrees)); }

void RotateBy::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    start_ = t ? t->rotation() : 0;
}

void RotateBy::update(float t)
{
    if (!target_) return;
    // Without an end angle the turn is relative and may go past a full circle.
    if (!end_) {
        target_->setRotation(start_ + delta_ * t);
        return;
    }
    // The short way round, from where the node is now.
    float from = std::fmod(start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns on to 370 instead
    // of back through 180. A result past 360 is fine: the fmod above folds it when the next turn
    // starts.
    float diff = *end_ - from;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    target_->setRotation(t >= 1.0f ? from + diff : from + diff * t);
}

Action* RotateBy::clone() const { return autoreleased(new RotateBy(duration_, delta_, end_)); }

FadeTo* FadeTo::create(float d, uint8_t opacity) { return autoreleased(new FadeTo(d, opacity)); }

void FadeTo::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    start_ = t ? t->opacity() : 255;
}

void FadeTo::update(float t)
{
    if (!target_) return;
    // Reckoned in floats because the end may lie below the start: 255 to 0 at t = 0.5 gives 127.5,
    // set as 128.
    float o = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    target_->setOpacity(static_cast<int>(std::lround(o)));
}

Action* FadeTo::clone() const { return create(duration_, end_); }

DelayTime* DelayTime::create(float d) { return autoreleased(new DelayTime(d)); }

Action* DelayTime::clone() const { return create(duration_); }

ProgressFromTo* ProgressFromTo::create(float d, float fromPercent, float toPercent)
{
    return autoreleased(new ProgressFromTo(d, fromPercent, toPercent));
}

void ProgressFromTo::update(float t)
{
    // On a node that is not a ProgressBar nothing is shown, but the time still runs, so a sequence
    // around it keeps its length.
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

Action* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

// --- frame animation ---

Animate::Animate(std::vector<std::string> f, float delay, bool restore)
    : IntervalAction(delay * static_cast<float>(f.size())), frames_(std::move(f)), delay_(delay), restore_(restore)
{}

Animate* Animate::create(std::vector<std::string> frames, float delayPerFrame, bool restoreFirst)
{
    return autoreleased(new Animate(std::move(frames), delayPerFrame, restoreFirst));
}

void Animate::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    // -1 matches no frame, so the first update of a run sets its picture even if the last run
    // ended on the same one.
    shown_ = -1;
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    // Frame i shows for t in [i/n, (i+1)/n); the small bias keeps a boundary
    // reached by summed frame times on the later frame.
    int n = static_cast<int>(frames_.size());
    // With four frames, t = 0.5 gives frame 2; t = 1 would give 4, which the clamp brings back to
    // 3.
    int i = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n) + 1e-4f)), 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    sprite->setTexture(frames_[static_cast<size_t>(i)]);
    // Holds a Use of each frame shown so far, so a looping animation does not lose pictures and
    // decode them again as the sprite moves on. Each is taken at its first showing, and stop
    // leaves them held for the next run.
    shownFrames_.resize(frames_.size());
    if (!shownFrames_[static_cast<size_t>(i)])
        shownFrames_[static_cast<size_t>(i)] = Director::get().textures().use(frames_[static_cast<size_t>(i)]);
}

void Animate::stop()
{
    // The composites call stop after a normal end as well as when cut short, so the first frame
    // returns in both cases, and between the rounds of a repeat.
    if (restore_ && !frames_.empty())
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setTexture(frames_.front());
    IntervalAction::stop();
}

Action* Animate::clone() const { return create(frames_, delay_, restore_); }

// --- composition ---

namespace {
// Steps of 0.5, 1 and 0.25 s make a sequence of 1.75 s; the same actions in a Spawn last 1 s, by
// maxDuration below.
float sumDurations(const std::vector<Action*>& v)
{
    float d = 0;
    for (Action* a : v) d += a ? a->duration() : 0;
    return d;
}

float maxDuration(const std::vector<Action*>& v)
{
    float d = 0;
    for (Action* a : v) d = std::max(d, a ? a->duration() : 0.0f);
    return d;
}

// Nulls are dropped before construction because the loops of Sequence and Spawn call their actions
// unchecked.
std::vector<Action*> withoutNulls(const std::vector<Action*>& v)
{
    std::vector<Action*> out;
    for (Action* a : v)
        if (a) out.push_back(a);
    return out;
}
}  // namespace

template <class Self>
Self* Composite<Self>::create(const std::vector<Action*>& actions)
{
    return autoreleased(new Self(withoutNulls(actions)));
}

template <class Self>
Action* Composite<Self>::clone() const
{
    std::vector<Action*> copies;
    // The children are cloned too, as each action carries its own progress and target and cannot
    // serve two runs at once.
    for (const Ref<Action>& a : actions_) copies.push_back(a->clone());
    return autoreleased(new Self(copies));
}

// The template's member bodies are in this file alone, so both instances are made here for other
// files to link against.
template class Composite<Sequence>;
template class Composite<Spawn>;

Sequence::Sequence(const std::vector<Action*>& a) : Composite(sumDurations(a), a) {}

void Sequence::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    current_ = 0;
    done_ = false;
    // Only the first step starts now. Each later one starts when its turn comes, so that it reads
    // the node's position, scale or angle as the steps before left it.
    if (!actions_.empty()) actions_.front()->startWithTarget(t);
}

void Sequence::step(float dt)
{
    if (done_) return;
    started_ = true;
    elapsed_ += dt;
    double remaining = dt;
    // One frame can finish several steps: with steps of 0.1 and 0.5 s, a frame of 0.25 s ends the
    // first and gives 0.15 s to the second.
    while (current_ < actions_.size()) {
        Action* a = actions_[current_].get();
        a->step(static_cast<float>(remaining));
        if (!a->isDone()) return;
        // The time past this step's end belongs to the next one.
        remaining = overshootOf(a);
        a->stop();
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    // What the last step left over becomes the sequence's own overshoot, so nested sequences lose
    // no time. An empty sequence passes on the whole frame.
    overshoot_ = remaining;
}

void Sequence::stop()
{
    // Earlier steps were stopped as they ended and later ones have not started, which leaves only
    // the current one.
    if (!done_ && current_ < actions_.size()) actions_[current_]->stop();
    IntervalAction::stop();
}

Spawn::Spawn(const std::vector<Action*>& a) : Composite(maxDuration(a), a) {}

void Spawn::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    for (const Ref<Action>& a : actions_) a->startWithTarget(t);
}

void Spawn::step(float dt)
{
    started_ = true;
    elapsed_ += dt;
    bool all = true;
    for (const Ref<Action>& a : actions_) {
        // A finished child has been stopped already; stepping it again would update the node after
        // its end.
        if (a->isDone()) continue;
        a->step(dt);
        if (a->isDone()) a->stop();
        else all = false;
    }
    // Counted from the end of the longest child: with children of 0.2 and 0.5 s, 0.6 s elapsed
    // leaves 0.1 s.
    overshoot_ = all ? elapsed_ - duration_ : 0;
}

bool Spawn::isDone() const
{
    // Without this test a spawn with no children would count as done before its first step.
    if (!started_) return false;
    for (const Ref<Action>& a : actions_)
        if (!a->isDone()) return false;
    return true;
}

void Spawn::stop()
{
    for (const Ref<Action>& a : actions_)
        if (!a->isDone()) a->stop();
    IntervalAction::stop();
}

Repeat::Repeat(Action* a, unsigned n)
    : IntervalAction(a ? a->duration() * static_cast<float>(n) : 0), inner_(a), times_(n)
{}

Repeat* Repeat::create(Action* action, unsigned times) { return autoreleased(new Repeat(action, times)); }

void Repeat::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    done_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(t);
}

void Repeat::step(float dt)
{
    started_ = true;
    elapsed_ += dt;
    // With nothing to run, the repeat ends on its first step and passes all of its time on;
    // setting done_ makes isDone agree.
    if (!inner_ || done_ >= times_) {
        overshoot_ = elapsed_ - duration_;
        done_ = times_;
        return;
    }
    double remaining = dt;
    // Several rounds can end in one frame: an inner action of 0.1 s in a frame of 0.25 s ends
    // twice and is 0.05 s into its third round. An instant inner action uses up no time, so its
    // rounds follow one another within the frame, up to the limit.
    for (int runs = 0; runs < kMaxRunsPerStep; ++runs) {
        inner_->step(static_cast<float>(remaining));
        if (!inner_->isDone()) return;
        remaining = overshootOf(inner_.get());
        inner_->stop();
        if (++done_ >= times_) {
            overshoot_ = remaining;
            return;
        }
        inner_->startWithTarget(target_);
    }
}

bool Repeat::isDone() const { return started_ && done_ >= times_; }

void Repeat::stop()
{
    // After the last round, step has already stopped the inner action.
    if (inner_ && done_ < times_) inner_->stop();
    IntervalAction::stop();
}

Action* Repeat::clone() const { return autoreleased(new Repeat(inner_ ? inner_->clone() : nullptr, times_)); }

RepeatForever* RepeatForever::create(Action* action) { return autoreleased(new RepeatForever(action)); }

void RepeatForever::startWithTarget(Node* t)
{
    // Starts through Action, not IntervalAction, as there is no clock here to reset.
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::step(float dt)
{
    if (!inner_) return;
    double remaining = dt;
    // The limit bounds the work when the inner action is far shorter than the frame; time left
    // beyond it is dropped.
    for (int runs = 0; runs < kMaxRunsPerStep; ++runs) {
        inner_->step(static_cast<float>(remaining));
        if (!inner_->isDone()) return;
        remaining = overshootOf(inner_.get());
        inner_->stop();
        inner_->startWithTarget(target_);
        // Instant inner actions run once a frame; others start their next round
        // with the leftover time (the first frame of an animation shows at once).
        if (inner_->duration() <= 0) return;
    }
}

void RepeatForever::stop()
{
    // No count is needed as in Repeat: step restarts the inner action right after each round, so
    // it is running whenever this is called after a start.
    if (inner_) inner_->stop();
    Action::stop();
}

Action* RepeatForever::clone() const { return autoreleased(new RepeatForever(inner_ ? inner_->clone() : nullptr)); }

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }

void CallFunc::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    called_ = false;
}

void CallFunc::update(float)
{
    // The function runs once per start, however often update is called. The flag is set before the
    // call, so an update made from within the function does not call it again; a repeat clears it
    // through startWithTarget.
    if (called_) return;
    called_ = true;
    if (fn_) fn_();
}

Action* CallFunc::clone() const { return create(fn_); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::update(float)
{
    if (target_) target_->removeFromParent();
}

Action* RemoveSelf::clone() const { return create(); }

// --- easing ---

EaseBackOut::EaseBackOut(IntervalAction* inner) : IntervalAction(inner ? inner->duration() : 0), inner_(inner) {}

EaseBackOut* EaseBackOut::create(IntervalAction* inner) { return autoreleased(new EaseBackOut(inner)); }

void EaseBackOut::startWithTarget(Node* t)
{
    IntervalAction::startWithTarget(t);
    // The inner action is started but never stepped: this one keeps the clock and hands the eased
    // fraction straight to the inner update. The inner action must therefore do its work in
    // update, as moves and fades do.
    if (inner_) inner_->startWithTarget(t);
}

// Runs past the end and comes back: 0 at t = 0, about 1.09 at t = 0.5 and 1 at t = 1, so a move by
// 100 is near 109 halfway through.
float EaseBackOut::curve(float t)
{
    constexpr float s = 1.70158f;
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

void EaseBackOut::update(float t)
{
    // The end is passed as exactly 1, not as a rounded result of the curve, since JumpBy and
    // RotateBy test for t >= 1 to land exactly.
    if (inner_) inner_->update(t >= 1.0f ? 1.0f : curve(t));
}

void EaseBackOut::stop()
{
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

Action* EaseBackOut::clone() const
{
    // The cast relies on the clone of an interval action being an interval action too, a rule that
    // any new one has to keep.
    return autoreleased(new EaseBackOut(inner_ ? static_cast<IntervalAction*>(inner_->clone()) : nullptr));
}

}  // namespace lum

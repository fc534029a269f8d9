/*
 * Turns one finger's touches and the passing time into a single outcome: touch() records where and
 * when the finger landed, and update() decides whether the hold has lasted.
 */
#include "desktop/PlatformStandInGate.h"

#include <algorithm>

namespace lumora::desktop {

void ParentalGate::touch(lum::TouchPhase phase, int id, lum::Vec2 p, double t)
{
    using lum::TouchPhase;
    if (outcome_ != Outcome::Waiting) return;
    if (phase == TouchPhase::Began) {
        if (finger_ >= 0) return;
        finger_ = id;
        onHold_ = kHoldButton.containsPoint(p);
        onBack_ = kBackButton.containsPoint(p);
        heldSince_ = t;
        return;
    }
    if (id != finger_) return;
    // A button once left stays let go: sliding back onto it does not resume the hold, only a new
    // touch does.
    if (phase == TouchPhase::Moved) {
        // Sliding off a button lets go of it.
        onHold_ = onHold_ && kHoldButton.containsPoint(p);
        onBack_ = onBack_ && kBackButton.containsPoint(p);
        return;
    }
    if (phase == TouchPhase::Ended && onBack_ && kBackButton.containsPoint(p)) outcome_ = Outcome::Back;
    if (onHold_) tappedShort_ = true;
    finger_ = -1;
    onHold_ = onBack_ = false;
}

ParentalGate::Outcome ParentalGate::update(double t)
{
    // The tolerance absorbs rounding in the times: a hold of 2.9999999995 s still passes.
    if (outcome_ == Outcome::Waiting && onHold_ && t - heldSince_ >= kHoldSeconds - 1e-9) outcome_ = Outcome::Passed;
    return outcome_;
}

float ParentalGate::holdShare(double t) const
{
    if (!onHold_) return 0;
    return static_cast<float>(std::clamp((t - heldSince_) / kHoldSeconds, 0.0, 1.0));
}

}  // namespace lumora::desktop

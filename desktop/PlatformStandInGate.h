// The grown-ups' gate in front of the more-apps card: on a phone that card
// leads out of the game to a store, so a child must not get there by a tap.
// Passed by holding the hold button for 3 seconds; the big back button (or
// the back key) returns to the game. A short tap on the hold button does
// nothing but show how long to hold. Design units, origin bottom left.
#pragma once
#include "engine/Engine.h"

namespace lumora::desktop {

class ParentalGate {
public:
    enum class Outcome { Waiting, Passed, Back };
    static constexpr double kHoldSeconds = 3.0;
    static constexpr lum::Rect kHoldButton{184, 470, 400, 130};
    static constexpr lum::Rect kBackButton{184, 270, 400, 130};

    // A touch of one finger (others are ignored) at time `t` in seconds.
    void touch(lum::TouchPhase phase, int id, lum::Vec2 p, double t);
    void backKey() { outcome_ = Outcome::Back; }
    // Passed once a hold has lasted kHoldSeconds, the finger still down.
    Outcome update(double t);

    float holdShare(double t) const;  // 0 ... 1 of the hold so far
    bool tappedShort() const { return tappedShort_; }

private:
    int finger_ = -1;  // the finger that counts, while down
    bool onHold_ = false, onBack_ = false;
    double heldSince_ = 0;
    bool tappedShort_ = false;  // a hold let go too soon: say how long to hold
    Outcome outcome_ = Outcome::Waiting;
};

}  // namespace lumora::desktop

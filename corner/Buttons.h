// The corner's buttons as a finger presses them: a button acts when the finger
// that went down on it lifts on it. Acting on the lift means that finger has
// nothing left to press behind the corner; sliding off a button lets go of it.
// Only one finger counts at a time: a second one, down while the first is,
// presses nothing.
#pragma once
#include <span>

#include "engine/event/Events.h"

namespace lumora::corner {

class Buttons {
public:
    // The button that acted (its index in `buttons`), or -1.
    int touch(lum::TouchPhase phase, int id, lum::Vec2 p, std::span<const lum::Rect> buttons);
    // The button under the counting finger, -1 when none (drawn lit).
    int pressed() const { return pressed_; }
    void reset() { *this = {}; }

private:
    int finger_ = -1;
    int pressed_ = -1;
};

}  // namespace lumora::corner

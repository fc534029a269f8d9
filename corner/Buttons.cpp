/*
 * Follows one finger from press to lift by its id and the index of the button it went down on, so
 * the list passed in must keep its order and length in between.
 */
#include "corner/Buttons.h"

namespace lumora::corner {

namespace {

int buttonAt(std::span<const lum::Rect> buttons, lum::Vec2 p)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].containsPoint(p)) return static_cast<int>(i);
    return -1;
}

}  // namespace

int Buttons::touch(lum::TouchPhase phase, int id, lum::Vec2 p, std::span<const lum::Rect> buttons)
{
    using lum::TouchPhase;
    if (phase == TouchPhase::Began) {
        if (finger_ >= 0) return -1;
        finger_ = id;
        pressed_ = buttonAt(buttons, p);
        return -1;
    }
    if (id != finger_) return -1;
    bool stillOn = pressed_ >= 0 && buttons[static_cast<size_t>(pressed_)].containsPoint(p);
    if (phase == TouchPhase::Moved) {
        // finger_ stays set, so sliding back on presses nothing and other fingers are still
        // ignored until this one lifts.
        if (!stillOn) pressed_ = -1;
        return -1;
    }
    int acted = phase == TouchPhase::Ended && stillOn ? pressed_ : -1;
    finger_ = pressed_ = -1;
    return acted;
}

}  // namespace lumora::corner

// The more-hints popup of the puzzles that sell hints for a rewarded video (the
// word search, the spelling board): a closed layer over the screen with a close
// and a video button, one opening or closing at a time, and the video hand-shake.
//
// The hand-shake: the video button switches input on, asks the platform for a
// rewarded video and starts the screen's per-frame update; the screen's update()
// calls pollReward(), which waits for the platform side to write the reward key
// true, then pays out through onReward, closes the popup, resets and flushes the
// key and stops the update. A screen's back key (ScreenFrame::activityBackKey)
// ends the polling with the rest of its callbacks.
//
//   popup_.build(*this, kMoreHintsLook, [this] { game().totalHint += 2; showHintCount(); });
//   ...
//   if (popup_.isOpen()) popup_.answerTouch(p);
//   void update(float) override { popup_.pollReward(); }
#pragma once
#include <array>
#include <functional>
#include <optional>

#include "app/Screen.h"

namespace lumora {

// How the popup shows and hides.
enum class PopupMotion {
    Fade,  // appears at full size and fades in; fades out, then shrinks to nothing
    Grow,  // grows from the centre and shrinks back into it
};

struct MoreHintsLook {
    std::array<const char*, 2> backdrops;  // drawn in this order; the second may be null
    lum::Vec2 backdropAt;                  // points
    DesignPos closeAt, videoAt;
    int z;
    PopupMotion motion;
    float openSeconds, closeSeconds, rewardCloseSeconds;
    // A button press: a sound (at this effects volume, if given) and a squeeze
    // to 0.8 and back; `bounce` eases the squeeze with an overshoot.
    const char* buttonSound;
    std::optional<float> buttonVolume;
    float squeezeSeconds, releaseSeconds;
    bool bounce;
};

class MoreHintsPopup {
public:
    // Adds the closed popup to `screen`; onReward runs when a video has paid out.
    void build(Screen& screen, const MoreHintsLook& look, std::function<void()> onReward);

    bool isOpen() const { return open_; }
    // Shut: fully closed, no closing still running.
    bool isShut() const { return layer_->scaleX() == 0; }
    void open();
    void close() { hide(look_->closeSeconds); }

    // A touch while the popup is open: the close button first, then the video
    // button; anywhere else nothing. Does nothing while it is closed. The
    // buttons' boxes lie in the popup's space, taken as the screen's: while the
    // popup grows they answer where they will stand once it is open.
    void answerTouch(lum::Vec2 p);

    // The screen's update(): pays out once the platform side reports the video
    // watched (a value left from an earlier video counts as well).
    void pollReward();

private:
    void hide(float seconds);
    void press(lum::Node* button);
    void showVideo();

    Screen* screen_ = nullptr;
    const MoreHintsLook* look_ = nullptr;
    std::function<void()> onReward_;
    lum::Layer* layer_ = nullptr;
    lum::Sprite* close_ = nullptr;
    lum::Sprite* video_ = nullptr;
    bool open_ = false;
};

}  // namespace lumora

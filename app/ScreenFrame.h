// The frame every screen shares, written once: "rectads" reset, key listener,
// scale factors, settings panel, banner adaptation, tag, touch listener,
// per-frame update, input on; and the activities' back key. Screens that leave
// a step out or add one say so in their FrameOptions, not by copying the frame.
//
//   bool Level9::init()
//   {
//       if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
//       ...build the screen's own content...
//       ScreenFrame::end(*this, kActivityFrame);
//       return true;
//   }
//
// begin(), in order (kBeginSteps in ScreenFrame.cpp, with why the order is
// what it is): layer init, "rectads" false + flush, "cacheInterstitial", key
// listener, window size and scale factors, settings panel at z 100 (and its
// blanked more-apps picture), isExitShow cleared, banner adaptation now and
// every second, tag 100 and layout-log counter 1, all sound effects stopped.
// end(), in order: touch listener, per-frame update, TouchOn() ("input on"
// closes the screen's creation in the trace).
#pragma once
#include "Screen.h"

namespace lumora {

struct FrameOptions {
    bool settingsPanel = true;  // activities carry the panel; menus do not
    bool clearExitShow = true;
    bool perFrameUpdate = true;      // Level2 and Level6 start it only for a video reward
    bool hideMoreApps = false;       // Level2 blanks the panel's more-apps button
    bool touchOn = true;             // the splash never switches input
    bool writeRectAds = true;        // Level3 leaves it to its panel
    bool cacheInterstitial = false;  // the title menu and the selection screen preload an ad
    bool stopEffects = false;        // the selection screen silences the title music
};

// The activities' frame; a screen that differs keeps its own next to its content.
inline constexpr FrameOptions kActivityFrame{};

namespace ScreenFrame {
// Steps before the screen's own content. False when the layer cannot be made.
bool begin(Screen& s, const FrameOptions& o);
// Steps after it: touch listener, per-frame update, TouchOn.
void end(Screen& s, const FrameOptions& o);
// The activities' back key (code 6): stop effects, stop update and timers, and
// open the exit popup unless it shows (or `mayOpenPopup` is false).
void activityBackKey(Screen& s, int keyCode, bool mayOpenPopup = true);
// "rectads" false and a flush: every screen's creation leaves it so.
void writeRectAds(bool showing);
}  // namespace ScreenFrame

}  // namespace lumora

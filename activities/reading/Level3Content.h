// Level3Content.h: the prayers viewer's pictures and layout. Prayers, panels and
// home slots number from 1.
//
// Every y on this screen except the background's and the overlay's is the design
// y scaled and then lowered by a fixed 100 points (yOnScreen). The side offsets
// where pages wait (600, and 100 for the illustration) are points as well.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "app/ScreenFrame.h"
#include "engine/Engine.h"

namespace lumora::level3 {

// This screen leaves "rectads" to its settings panel, which writes it too.
inline constexpr FrameOptions kPrayersFrame{.writeRectAds = false};

inline constexpr int kPrayers = 10;
inline constexpr int kLastPage = kPrayers - 1;  // the page index is 0-based

inline constexpr float kYOffset = 100;  // points
inline constexpr float yOnScreen(float y, float posY) { return posY * y - kYOffset; }

inline constexpr const char* kBackgroundImage = "Level3_Bg.png";
inline constexpr const char* kOverlayImage = "Level3_Bg1.png";  // over the illustrations
// Where the illustrations show through the overlay, in its own pixels (origin
// bottom left); it is opaque everywhere else, over the prayers that wait
// beyond the right edge too.
inline constexpr lum::Rect kOverlayWindow{134, 453, 490, 342};
inline constexpr const char* kPanelImage = "PA_panel_%d.png";
inline constexpr const char* kCaptionImage = "English_Translate.png";
inline constexpr const char* kArrowImage = "NextBtn.png";  // points left unrotated
inline constexpr const char* kClickSound = "pop_08.mp3";
inline constexpr const char* kNarrationSound = "Duas_Sound_%d.mp3";

// The pictures of a prayer: the first five have a slot in the home table, in
// this order; the caption has its own home.
enum Part { Title = 1, Illustration, Urdu, English, Translation, Caption };
inline constexpr int kHomeSlots = 5;

struct PartDef {
    Part part;
    const char* image;  // with the prayer's number
    float homeY;        // design y of its home slot
    float waitY;        // design y where prayers 2 ... 10 wait before their first turn
    int z;
    bool textScale;  // texts show 0.1 smaller until their first slide-in
};
// The illustrations lie under the overlay (added after them at the same z);
// the texts, the caption and the panels above it.
inline constexpr int kUnderOverlayZ = 0;
inline constexpr int kOverOverlayZ = 1;
// In the order a prayer's pictures are added; the caption follows them.
inline constexpr std::array<PartDef, kHomeSlots> kSlotParts{{
    {Title, "PA_Age3_title_%d.png", 965, 965, kOverOverlayZ, false},
    {Urdu, "PA_Age3_Urdu_%d.png", 491, 491, kOverOverlayZ, true},
    {English, "PA_Age3_eng_%d.png", 370, 370, kOverOverlayZ, true},
    {Translation, "PA_Age3_trans_%d.png", 165, 161, kOverOverlayZ, true},
    {Illustration, "PA_Img_Age3_%d.png", 723, 723, kUnderOverlayZ, false},
}};

// Home x of the five slots: the centre less 5 points.
inline constexpr float kHomeX = 384, kHomeXShift = -5;
inline constexpr DesignPos kCentrePos{384, 512};       // background and overlay
inline constexpr DesignPos kCaptionHomePos{388, 273};  // no slot of its own

// Where pages wait and leave to, beyond the screen edges (points).
inline constexpr float kSideOffset = 600;
inline constexpr float kIllustrationSideOffset = 100;

struct PanelDef {
    DesignPos pos;
};
inline constexpr int kPanelCount = 3;
inline constexpr std::array<PanelDef, kPanelCount> kPanels{{{{384, 491}}, {{384, 375}}, {{383, 171}}}};

inline constexpr DesignPos kNextPos{682, 717};
inline constexpr DesignPos kPrevPos{76, 717};

// Scales are the window factors less these amounts.
inline constexpr float kTextShrink = 0.1f;
inline constexpr float kAwayShrink = 0.5f;  // an illustration waiting or a page leaving
inline constexpr float kButtonShrink = 0.1f;

// A button's opacity is its state: only 255 reacts.
inline constexpr int kActive = 255;
inline constexpr int kInactive = 100;

inline constexpr float kSlideSeconds = 0.5f;
inline constexpr float kArriveScaleSeconds = 1.0f;
// Input stays off a little longer than a turn takes, so turns never overlap.
inline constexpr float kTurnLockSeconds = 1.1f;

}  // namespace lumora::level3

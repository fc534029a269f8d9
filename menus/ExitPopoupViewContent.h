// The exit popup's layout: design units scaled by POSX / POSY unless the name
// says points.
#pragma once
#include "app/DesignPos.h"
#include "engine/Engine.h"

namespace lumora::exitpopup {

inline constexpr int kContainerZ = 10;

inline constexpr const char* kBackgroundImage = "Loading_Potrait_bachkground.png";
inline constexpr const char* kTitleImage = "exit_title_3_2.png";
inline constexpr const char* kNoImage = "exit_no.png";
inline constexpr const char* kMoreAppsImage = "exit_more.png";
inline constexpr const char* kYesImage = "exit_yes.png";

inline constexpr DesignPos kTitlePos{384, 260};
inline constexpr float kButtonRowY = 108;
inline constexpr float kNoOffsetPoints = 180;  // right of the centre, in points
inline constexpr lum::Vec2 kMoreAppsPosPoints{384, 108};
inline constexpr float kYesXPoints = 204;

// Title and buttons are drawn a little flattened.
inline constexpr float kPartScaleX = 0.8f, kPartScaleY = 0.85f;

// Press feedback: down by 0.1 from the rest scale, then back with an overshoot.
inline constexpr float kPulseStep = 0.1f, kPulseDown = 0.1f, kPulseUp = 0.1f;
inline constexpr float kMoreAppsDelay = 1.0f;
inline constexpr float kShrinkTime = 0.2f;
inline constexpr float kLeaveFade = 0.1f;

// The layout log of a touch on the popup.
inline constexpr const char* kLayoutLog = "Vec2(scalefactorx*%2.0f,scalefactory*%2.0f)";

}  // namespace lumora::exitpopup

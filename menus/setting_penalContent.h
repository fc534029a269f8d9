// The settings panel's two corner buttons. Positions are in points: the panel
// does not scale them with the window.
#pragma once
#include "engine/Engine.h"

namespace lumora::settingpanel {

inline constexpr const char* kBackImage = "btnback_1.png";
inline constexpr const char* kMoreAppsImage = "Setting_5.png";
inline constexpr lum::Vec2 kBackPosPoints{60, 886};
inline constexpr lum::Vec2 kMoreAppsPosPoints{708, 886};
inline constexpr int kButtonZ = 10;
inline constexpr int kPopupZ = 100;

// The more-apps button keeps wiggling to draw the eye.
inline constexpr float kWiggleAngle = -40;
inline constexpr float kWiggleOut = 0.3f, kWiggleBack = 0.5f, kWigglePause = 1.0f;

// Press feedback of both buttons.
inline constexpr float kPulseScale = 0.8f, kPulseDown = 0.2f, kPulseUp = 0.2f;
inline constexpr float kMoreAppsDelay = 0.5f;

}  // namespace lumora::settingpanel

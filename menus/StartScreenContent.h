// The splash: layout in design units (scaled by POSX / POSY), drawn in the
// order of the rows. Dots are numbered from 1, as in the game.
#pragma once
#include <array>

#include "app/ScreenFrame.h"
#include "engine/Engine.h"

namespace lumora::splash {

// No panel, no isExitShow, and input stays as launch left it (on).
inline constexpr FrameOptions kSplashFrame{.settingsPanel = false, .clearExitShow = false, .touchOn = false};

inline constexpr const char* kBackgroundImage = "StartScreen_BG.png";
inline constexpr lum::Vec2 kBackgroundPos{384, 512};
inline constexpr const char* kTimerImage = "StartScreen_Timer1.png";
inline constexpr lum::Vec2 kTimerPos{391, 788};
inline constexpr const char* kCaptionImage = "Loading_loading.png";
inline constexpr lum::Vec2 kCaptionPos{368, 690};
inline constexpr const char* kDotImage = "Loading_dot_animation.png";
inline constexpr int kDots = 3;
inline constexpr std::array<lum::Vec2, kDots> kDotPos{{{440, 682}, {451, 682}, {462, 682}}};
inline constexpr const char* kIconImage = "StartScreen_Icon.png";
inline constexpr const char* kProgressBackImage = "StartScreen_ProgressBack.png";
inline constexpr float kProgressBackY = 273;
inline constexpr const char* kProgressFrontImage = "StartScreen_ProgressFront.png";
inline constexpr float kProgressBarX = 507;  // in the progress background's space
inline constexpr int kProgressBarZ = 3;

// The timer figure turns through four pictures, 0.4 s a cycle.
inline constexpr const char* kTimerFrameImage = "StartScreen_Timer%d.png";
inline constexpr int kTimerFrames = 4;
inline constexpr float kTimerFrameTime = 0.1f;

// Dot i pops up at i seconds; all three shrink together at 4.1 s, then again.
inline constexpr float kDotCycle = 4.0f;
inline constexpr float kDotPopTime = 0.1f;

inline constexpr float kFillDelay = 0.0f;
inline constexpr float kFillTime = 5.0f;
inline constexpr float kStayTime = 5.1f;
inline constexpr float kFadeTime = 0.5f;

inline constexpr const char* kLayoutLog = "Vec2(scalefactorx*%2.0f,scalefactory*%2.0f)";

}  // namespace lumora::splash

// The title menu's layout (design units, scaled by POSX / POSY) and timings.
// Buttons, frogs and wheels are numbered from 1, as in the game; the tables
// hold entry n - 1 for number n.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "app/ScreenFrame.h"
#include "engine/Engine.h"

namespace lumora::titlemenu {

// No panel and isExitShow left alone; the interstitial is preloaded here.
inline constexpr FrameOptions kTitleFrame{.settingsPanel = false, .clearExitShow = false, .cacheInterstitial = true};

inline constexpr const char* kBackgroundImage = "MainScreen_Bg.png";
inline constexpr DesignPos kBackgroundPos{384, 512};
inline constexpr const char* kTitleImage = "MS_TitleIos.png";
inline constexpr DesignPos kTitleStart{384, 1648};  // above the top edge
inline constexpr DesignPos kTitleEnd{384, 811};
inline constexpr int kTitleZ = 2;
inline constexpr const char* kCharacterImage = "MS_Char.png";
inline constexpr DesignPos kCharacterEnd{599, 396};
inline constexpr float kOffLeft = 1000;  // points left of the ride positions
inline constexpr int kCharacterZ = 2;

inline constexpr int kButtons = 2;  // 1 play, 2 more apps
inline constexpr const char* kButtonImage = "MS_Btn_%d.png";
inline constexpr float kButtonScale = 0.8f;
inline constexpr lum::Vec2 kButtonAnchor{0.5f, 0};
inline constexpr int kButtonZ = 100;
// Where each button rides on the character (A) and where it lands (B).
inline constexpr std::array<DesignPos, kButtons> kRidePos{{{340, 322}, {177, 336}}};
inline constexpr std::array<DesignPos, kButtons> kLandPos{{{417, 57}, {224, 16}}};
inline constexpr std::array<float, kButtons> kJumpOffDelay{0.5f, 0.8f};

inline constexpr int kFrogs = 3;
inline constexpr const char* kFrogImage = "MS_Frog_%d.png";
inline constexpr float kFrogScale = 0.8f;
inline constexpr const char* kWheelImage = "MS_Tyre_1.png";
inline constexpr int kWheels = 2;
inline constexpr std::array<DesignPos, kWheels> kWheelPos{{{180, 129}, {480, 127}}};  // character space
inline constexpr int kWheelZ = 4;

// Entrance.
inline constexpr float kRideTime = 3.0f;
inline constexpr float kJumpTime = 0.5f, kJumpHeight = 150;
inline constexpr float kSquashTime = 0.3f, kSquashY = 0.8f;
inline constexpr float kBounceTime = 0.5f, kBounceHeight = 50;
inline constexpr float kWheelTurnTime = 1.0f;
inline constexpr unsigned kWheelTurns = 3;
inline constexpr float kTitleDropTime = 0.5f;

// Timers.
inline constexpr float kEntrySoundDelay = 0.5f;
inline constexpr float kIdleEffectDelay = 1.3f;
inline constexpr float kFrogFirstHop = 12.0f, kFrogInterval = 1.0f;

// Title pulse.
inline constexpr float kPulseStretch = 1.05f, kPulseStepTime = 0.3f, kPulsePause = 1.0f;

// Frog hops: frog 1 from (356, 162), frog 3 from (169, 88).
inline constexpr DesignPos kFrog1Start{356, 162}, kFrog1Hop{385, 145};
inline constexpr float kFrog1Wait = 0.5f;
inline constexpr DesignPos kFrog3Start{169, 88}, kFrog3Hop{239, 60}, kFrog3End{189, 88};
inline constexpr float kFrogHopTime = 0.3f;

// Button press.
inline constexpr float kPressScale = 0.8f, kPressDown = 0.2f, kPressUp = 0.3f;
inline constexpr float kButtonActionDelay = 0.7f;
inline constexpr float kEffectsVolume = 0.4f;
inline constexpr const char* kPlayParticles = "activitySelected.plist";
inline constexpr float kPlayParticlesTime = 1.0f;
inline constexpr const char* kMoreParticles = "toneDetectParticles.plist";
inline constexpr float kMoreParticlesTime = 0.5f;
inline constexpr int kParticlesZ = 20;
inline constexpr const char* kPlaySound = "playful_navigation_09.mp3";
inline constexpr const char* kMoreSound = "glossy_interface_01.mp3";
inline constexpr const char* kTitleMusic = "Brindlewick.mp3";
inline constexpr float kFadeTime = 0.5f;

inline constexpr const char* kLayoutLog = "Pos_Btns[%d]=Vec2(POSX*%2.0f,POSY*%2.0f);";

}  // namespace lumora::titlemenu

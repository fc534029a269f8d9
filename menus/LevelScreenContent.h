// The activity selection: a strip of pages, one activity button per page
// (numbered from 1, as in the game), behind a frame with arrows to slide it.
#pragma once
#include "app/DesignPos.h"
#include "app/ScreenFrame.h"
#include "app/ScreenTable.h"
#include "engine/Engine.h"

namespace lumora::selection {

// No panel; the interstitial is preloaded, the title music silenced, and the
// per-frame update never started.
inline constexpr FrameOptions kSelectionFrame{
    .settingsPanel = false, .perFrameUpdate = false, .cacheInterstitial = true, .stopEffects = true};

inline constexpr int kButtons = kActivityCount;
inline constexpr int kLastPage = kButtons - 1;

// Positions marked "unscaled" are used as written; the others take POSX / POSY.
inline constexpr const char* kBackgroundImage = "LevelScreen_Bg_1.png";
inline constexpr lum::Vec2 kBackgroundPosPoints{384, 512};
inline constexpr const char* kHomeImage = "Setting_2.png";
inline constexpr lum::Vec2 kHomePosPoints{60, 866};
inline constexpr const char* kMoreAppsImage = "Setting_5.png";
inline constexpr lum::Vec2 kMoreAppsPosPoints{700, 866};
inline constexpr int kCornerZ = 10;
inline constexpr const char* kNextImage = "LS_Next.png";
inline constexpr DesignPos kNextPos{691, 252};
inline constexpr const char* kPrevImage = "LS_Prev.png";
inline constexpr DesignPos kPrevPos{77, 249};
inline constexpr float kArrowScale = 0.9f;
inline constexpr int kArrowZ = 10;
inline constexpr const char* kFrameImage = "LevelScreen_Bg_2.png";
inline constexpr lum::Vec2 kFramePosPoints{384, 512};
inline constexpr int kFrameZ = 5;
inline constexpr const char* kButtonImage = "LS_Levels_%d.png";
inline constexpr int kButtonZ = 0;

// Button k sits at kStripX + kStripStep * (k - current); the current is centred.
inline constexpr float kStripX = 386;
inline constexpr float kStripStep = 772;
inline constexpr float kStripY = 295;

// Opacity is an arrow's state: only 255 reacts; 150 marks the end of the strip.
inline constexpr uint8_t kArrowEnabled = 255;
inline constexpr uint8_t kArrowDisabled = 150;
inline constexpr uint8_t kPrevArrowFirstLook = 140;

// Corner buttons wiggle to draw the eye (home one way, more apps the other).
inline constexpr float kHomeWiggle = 40, kMoreAppsWiggle = -40;
inline constexpr float kWiggleOut = 0.3f, kWiggleBack = 0.5f, kWigglePause = 1.0f;

// The current button's wiggle.
inline constexpr float kButtonWiggle = 5, kButtonWiggleStep = 0.3f;
inline constexpr float kWiggleFirst = 0.5f, kWiggleInterval = 2.3f;
inline constexpr float kEntrySoundDelay = 0.2f;

// Presses.
inline constexpr float kCornerPressScale = 0.8f, kCornerPressDown = 0.2f, kCornerPressUp = 0.2f;
inline constexpr float kCornerActionDelay = 0.5f;
inline constexpr float kArrowPressScale = 0.6f, kArrowPressDown = 0.2f, kArrowRestScale = 0.8f, kArrowPressUp = 0.2f;
inline constexpr float kSlideTime = 1.0f, kFlipTime = 0.5f;
inline constexpr float kSlideInputPause = 1.1f;  // outlasts the slide
inline constexpr float kButtonPressScale = 0.8f, kButtonPressDown = 0.2f, kButtonPressUp = 0.2f;
inline constexpr float kActivityDelay = 0.6f;
inline constexpr const char* kChoiceParticles = "fireworksParticles.plist";
inline constexpr float kChoiceParticlesTime = 0.5f, kChoiceParticlesScale = 0.5f;
inline constexpr int kParticlesZ = 20;
inline constexpr float kFadeTime = 0.5f;

inline constexpr const char* kVoiceOverSound = "levelScreenVocal.mp3";
inline constexpr const char* kCornerSound = "blub.mp3";
inline constexpr const char* kChoiceSound = "pop_13.mp3";

inline constexpr const char* kLayoutLog = "Pos_Levels[%d]=(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::selection

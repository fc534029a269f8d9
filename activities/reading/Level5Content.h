// Level5Content.h: the five pillars, a column of cards that the child drags up
// and down under a fixed title and quotation. Pillars number from 1.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "engine/Engine.h"

namespace lumora::level5 {

inline constexpr int kPillars = 5;

inline constexpr const char* kBackgroundImage = "Level5_Bg.png";
inline constexpr const char* kFrameImage = "Level5_Bg_1.png";  // over the column, clear where pillars show
inline constexpr const char* kTitleImage = "Level5_Title.png";
inline constexpr const char* kQuotesImage = "Level5_Quotes.png";
inline constexpr const char* kPillarImage = "Level5_Pillar_%d.png";
inline constexpr const char* kPillarSound = "Level5_Pillar_%d.mp3";

inline constexpr DesignPos kCentrePos{384, 512};
inline constexpr DesignPos kTitlePos{384, 835};
inline constexpr DesignPos kQuotesPos{385, 717};

// Top to bottom, 200 apart, in the column's space: 4 and 5 start below the screen.
inline constexpr std::array<DesignPos, kPillars> kPillarPos{{
    {384, 543},
    {384, 343},
    {384, 143},
    {384, -57},
    {384, -257},
}};

inline constexpr int kFrameZ = 20, kTitleZ = 25;

// A drag step moves the column only while the finger is below this line
// (points) and the drag value stays within 0 ... kDragRange x POSX.
inline constexpr float kDragTopLimit = 700;
inline constexpr float kDragRange = 410;
// A tapped pillar's pulse.
inline constexpr float kPulseScale = 0.8f, kPulseDown = 0.2f, kPulseUp = 0.2f;

inline constexpr const char* kLayoutLog = "Img_Pillers[1]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::level5

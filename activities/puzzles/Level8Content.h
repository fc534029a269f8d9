// Colouring: layout, colours and tools. Colours, tools and pictures number
// from 1, as the screen counts; the tables hold entry n - 1 for number n.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "engine/core/Types.h"

namespace lumora::colouring {

inline constexpr int kPictures = 20;
inline constexpr int kColours = 16;
inline constexpr int kTools = 4;  // 1 and 2 the brushes, then these two:
inline constexpr int kEraser = 3, kClear = 4;

inline constexpr const char* kBackgroundImage = "Level8_Bg.png";
inline constexpr const char* kBackgroundFrontImage = "Level8_Bg1.png";  // in front of the picture
inline constexpr const char* kPanelImage = "Level8_panel.png";
inline constexpr const char* kToolButtonImage = "Level8_Btn_%d.png";
inline constexpr const char* kColourButtonImage = "Level8_Colors_%d.png";
inline constexpr const char* kPictureImage = "Color_Obj_%d.png";
inline constexpr const char* kColourMarkerImage = "choose_color.png";
inline constexpr const char* kToolMarkerImage = "ToolSelect.png";
inline constexpr const char* kNextImage = "NextBtn.png";  // points left unflipped
inline constexpr const char* kSliderTrackImage = "sliderProgress.png";
inline constexpr const char* kSliderBarImage = "sliderProgress2.png";
inline constexpr const char* kSliderThumbImage = "dot.png";
// What a move stamps, by tool: brush 1 and brush 2 their shapes; before any
// brush is chosen (tool 0), the dot. The eraser stamps the brush last chosen.
inline constexpr std::array<const char*, 3> kStampImage{"dot.png", "Level8_Bru_1.png", "Level8_Bru_2.png"};
inline constexpr const char* kNextSound = "blub.mp3";
inline constexpr const char* kChooseSound = "playful_navigation_09.mp3";

// The paint colours; button k shows kColourButtonImage k in colour k.
inline constexpr std::array<lum::Color3, kColours> kColourTable{{
    // clang-format off
    {148, 61, 140}, {33, 117, 173}, {255, 146, 173}, {25, 130, 74},
    {25, 162, 156}, {255, 190, 0},  {230, 77, 58},   {148, 40, 25},
    {189, 85, 239}, {247, 36, 16},  {255, 235, 49},  {49, 215, 181},
    {33, 192, 134}, {25, 182, 255}, {165, 198, 58},  {255, 154, 99},
    // clang-format on
}};

// Colour buttons: 1-8 on the upper panel, 9-16 on the lower one.
inline constexpr std::array<DesignPos, kColours> kColourButtonPos{{
    // clang-format off
    {255, 121}, {316, 121}, {377, 121}, {439, 121}, {500, 121}, {561, 121}, {622, 121}, {683, 121},
    {255, 43},  {316, 43},  {378, 43},  {438, 43},  {499, 43},  {560, 43},  {621, 43},  {681, 43},
    // clang-format on
}};

// Tool buttons: brush 1, brush 2, eraser, clear.
inline constexpr std::array<DesignPos, kTools> kToolButtonPos{{{64, 42}, {146, 41}, {64, 120}, {146, 120}}};
// Where the tool marker goes for tools 1-3 (clear leaves it where it is).
inline constexpr std::array<DesignPos, kTools - 1> kToolMarkPos{{{42, 67}, {173, 67}, {39, 147}}};

inline constexpr DesignPos kBackgroundPos{384, 512};
inline constexpr DesignPos kPanel1Pos{469, 120};
inline constexpr DesignPos kPanel2Pos{470, 42};
inline constexpr DesignPos kNextButtonPos{700, 800};
inline constexpr DesignPos kSliderPos{708, 583};
// The picture and the canvas under it are placed in points, not scaled.
inline constexpr lum::Vec2 kPicturePosPoints{384, 512};
inline constexpr int kCanvasWidth = 768, kCanvasHeight = 1024;
// Markers wait far off screen until the first choice.
inline constexpr float kOffScreen = 12345678848.0f;

inline constexpr int kPictureZ = 5;
inline constexpr int kPanelZ = 10;   // the front background, the panels and their buttons
inline constexpr int kMarkerZ = 12;  // the markers and the next button

inline constexpr lum::Color3 kSliderTint{104, 183, 40};
inline constexpr float kSliderScale = 0.4f;
inline constexpr float kSliderRotation = -90.5f;  // upright, turned counter-clockwise
inline constexpr int kSliderStart = 50;

inline constexpr float kPulseScale = 0.8f, kPulseTime = 0.2f;

inline constexpr float kStartBrushScale = 0.5f;
inline constexpr int kSmallestSizePercent = 9;  // below it the slider keeps the size
inline constexpr double kScalePerPercent = 0.012;
inline constexpr int kStampOpacity = 150;

inline constexpr const char* kLayoutLog = "Img_Colors[%d]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::colouring

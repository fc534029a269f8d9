// Colouring: layout, colours and tools. Numbers from 1, as the screen counts.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "engine/core/Types.h"

namespace lumora::colouring {

inline constexpr int kPictures = 20;
inline constexpr int kColours = 16;
inline constexpr int kTools = 4;

// The paint colours; button k shows "Level8_Colors_k.png" in colour k.
inline constexpr std::array<lum::Color3, kColours + 1> kColourTable{{
    {0, 0, 0},  // unused: colours count from 1
    // clang-format off
    {148, 61, 140}, {33, 117, 173}, {255, 146, 173}, {25, 130, 74},
    {25, 162, 156}, {255, 190, 0},  {230, 77, 58},   {148, 40, 25},
    {189, 85, 239}, {247, 36, 16},  {255, 235, 49},  {49, 215, 181},
    {33, 192, 134}, {25, 182, 255}, {165, 198, 58},  {255, 154, 99},
    // clang-format on
}};

// Colour buttons: 1-8 on the upper panel, 9-16 on the lower one.
inline constexpr std::array<DesignPos, kColours + 1> kColourButtons{{
    {0, 0},
    // clang-format off
    {255, 121}, {316, 121}, {377, 121}, {439, 121}, {500, 121}, {561, 121}, {622, 121}, {683, 121},
    {255, 43},  {316, 43},  {378, 43},  {438, 43},  {499, 43},  {560, 43},  {621, 43},  {681, 43},
    // clang-format on
}};

// Tool buttons: brush 1, brush 2, eraser, clear.
inline constexpr std::array<DesignPos, kTools + 1> kToolButtons{{{0, 0}, {64, 42}, {146, 41}, {64, 120}, {146, 120}}};
// Where the tool marker goes for tools 1-3 (clear leaves it where it is).
inline constexpr std::array<DesignPos, kTools + 1> kToolMarks{{{0, 0}, {42, 67}, {173, 67}, {39, 147}, {0, 0}}};

inline constexpr DesignPos kBackground{384, 512};
inline constexpr DesignPos kPanel1{469, 120};
inline constexpr DesignPos kPanel2{470, 42};
inline constexpr DesignPos kNextButton{700, 800};
inline constexpr DesignPos kSlider{708, 583};
inline constexpr lum::Color3 kSliderTint{104, 183, 40};
inline constexpr float kSliderScale = 0.4f;
inline constexpr float kSliderRotation = -90.5f;  // upright, turned counter-clockwise
inline constexpr int kSliderStart = 50;
// Markers wait far off screen until the first choice.
inline constexpr float kOffScreen = 12345678848.0f;

inline constexpr float kStartBrushScale = 0.5f;
inline constexpr int kSmallestSizePercent = 9;  // below it the slider keeps the size
inline constexpr double kScalePerPercent = 0.012;
inline constexpr int kStampOpacity = 150;

inline constexpr const char* kLogFormat = "Img_Colors[%d]->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::colouring

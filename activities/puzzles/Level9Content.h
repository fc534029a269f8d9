// Tracing: where the three paths, their pictures and start markers lie.
// Paths count from 1, as the screen does; the tables hold entry n - 1 for
// path n.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "engine/core/Types.h"

namespace lumora::tracing {

inline constexpr int kPaths = 3;

inline constexpr const char* kBackgroundImage = "Level9_Bg.png";
inline constexpr const char* kCharacter1Image = "Level9_Char_1.png";
inline constexpr const char* kCharacter2Image = "Level9_Char_2.png";  // stacked after path 1
inline constexpr const char* kPathImage = "Level9_Line_%d.png";
// The start markers, the stray dots and the eraser's stamp.
inline constexpr const char* kDotImage = "dot.png";

inline constexpr DesignPos kBackgroundPos{384, 512};
inline constexpr DesignPos kCharacter1Pos{178, 119};
inline constexpr DesignPos kCharacter2Pos{615, 714};
// The path pictures: the tinted under-line and the cover share a position.
inline constexpr std::array<DesignPos, kPaths> kPathPos{{{357, 515}, {372, 406}, {362, 412}}};
// Start markers (hidden; their boxes start a trace). Path 1's y is lowered by
// 30 points that are not scaled.
inline constexpr std::array<DesignPos, kPaths> kStartMarkerPos{{{130, 254}, {173, 259}, {215, 228}}};
inline constexpr float kPath1MarkerDrop = 30;
inline constexpr float kMarkerScale = 0.7f;
// The canvases cover the canvas of 768 x 1024 points, placed in points.
inline constexpr lum::Vec2 kCanvasPosPoints{384, 512};
inline constexpr int kCanvasWidth = 768, kCanvasHeight = 1024;

inline constexpr int kMarkerZ = 10;

inline constexpr lum::Color3 kRed{255, 0, 0};
inline constexpr lum::Color3 kGreen{50, 150, 10};  // kGreenPath once it has been traced
inline constexpr int kGreenPath = 2;

inline constexpr const char* kLayoutLog = "Img_Objects[%d]=(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::tracing

// Tracing: where the three paths, their pictures and start markers lie.
// Paths count from 1, as the screen does.
#pragma once
#include <array>

#include "app/DesignPos.h"
#include "engine/core/Types.h"

namespace lumora::tracing {

inline constexpr int kPaths = 3;

inline constexpr DesignPos kBackground{384, 512};
inline constexpr DesignPos kCharacter1{178, 119};
inline constexpr DesignPos kCharacter2{615, 714};
// The path pictures: the tinted under-line and the cover share a position.
inline constexpr std::array<DesignPos, kPaths + 1> kPathPictures{{{0, 0}, {357, 515}, {372, 406}, {362, 412}}};
// Start markers (hidden; their boxes start a trace). Path 1's y is lowered by
// 30 points that are not scaled.
inline constexpr std::array<DesignPos, kPaths + 1> kStartMarkers{{{0, 0}, {130, 254}, {173, 259}, {215, 228}}};
inline constexpr float kPath1MarkerDrop = 30;
inline constexpr float kMarkerScale = 0.7f;

inline constexpr lum::Color3 kRed{255, 0, 0};
inline constexpr lum::Color3 kGreen{50, 150, 10};  // path 2 once it has been traced

inline constexpr const char* kLogFormat = "Img_Objects[%d]=(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::tracing

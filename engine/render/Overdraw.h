// How many pixels a draw shades: the quad's area in the pixels of its pass,
// clipped to the box it may touch (the viewport, or the scissor of a changed
// box). Summed over a frame and divided by the window's pixels it is the
// frame's overdraw: on a software rasteriser, and on a phone's GPU, filling
// pixels is most of a frame's cost.
#pragma once
#include "engine/Backend.h"
#include "engine/core/FrameDamage.h"

namespace lum {

// `v` in canvas units, `pixelsPerUnitX/Y` the pass's scale; any convex quad
// (corners in the order bottom-left, bottom-right, top-left, top-right).
double shadedPixels(const QuadVertex (&v)[4], float pixelsPerUnitX, float pixelsPerUnitY, const PixelBox& clip);

}  // namespace lum

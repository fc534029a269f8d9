// Which quads may be sampled nearest instead of linearly, for the same pixels.
#pragma once
#include "engine/Backend.h"

namespace lum {

// Whether every pixel centre of the quad falls on a texel centre of `t` (to
// within a thousandth of a texel), on a pass of these pixels per canvas unit:
// there linear filtering gives each pixel one texel whole, as nearest does.
bool onTexelCentres(const TextureInfo& t, const Quad& q, float pixelsPerUnitX, float pixelsPerUnitY);

}  // namespace lum

// Quads drawn one texel to a pixel, on whole-texel offsets.
#include "engine/render/TexelCentres.h"

#include <cmath>

namespace lum {

// An upright quad showing its texels one to a pixel (flipped or not) at
// whole-texel offsets. Sampled nearest it costs less: on a software rasteriser
// filtering is most of a pixel's cost, and most of the game's pixels
// (backgrounds, panels, a child's canvas) are drawn so.
bool onTexelCentres(const TextureInfo& t, const Quad& q, float pixelsPerUnitX, float pixelsPerUnitY)
{
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2], &c3 = q.v[3];
    if (c0.y != c1.y || c2.y != c3.y || c0.x != c2.x || c1.x != c3.x) return false;
    if (c0.u != c2.u || c1.u != c3.u || c0.v != c1.v || c2.v != c3.v) return false;
    if (t.u1 == t.u0 || t.v1 == t.v0) return false;
    // The whole texture's size in texels (an atlas page, or the picture itself).
    const double texW = std::round(t.width / std::fabs(double(t.u1) - t.u0));
    const double texH = std::round(t.height / std::fabs(double(t.v1) - t.v0));
    constexpr double kSlack = 1.0 / 1024;  // of a texel, across the whole quad
    auto axis = [](double t0, double t1, double p0, double p1) {
        if (p1 == p0) return false;
        const double step = (t1 - t0) / (p1 - p0);  // texels per pixel, +-1 when one to one
        if (std::fabs(std::fabs(t1 - t0) - std::fabs(p1 - p0)) > kSlack) return false;
        const double offset = t0 - p0 * (step > 0 ? 1 : -1);
        return std::fabs(offset - std::round(offset)) <= kSlack;
    };
    return axis(c0.u * texW, c1.u * texW, c0.x * pixelsPerUnitX, c1.x * pixelsPerUnitX) &&
           axis(c0.v * texH, c2.v * texH, c0.y * pixelsPerUnitY, c2.y * pixelsPerUnitY);
}

}  // namespace lum

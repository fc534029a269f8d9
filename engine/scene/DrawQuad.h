// Internal to the node types: the quad of a node-space rectangle.
#pragma once
#include "engine/Backend.h"

namespace lum {

// Corners bottom-left, bottom-right, top-left, top-right of `r` (node space)
// through `world`, with uv from a texture region (v0 is the top row).
inline Quad makeQuad(const Affine& world, const Rect& r, float u0, float v0, float u1, float v1, Color4 color)
{
    Quad q;
    Vec2 p[4] = {world.apply({r.minX(), r.minY()}), world.apply({r.maxX(), r.minY()}),
                 world.apply({r.minX(), r.maxY()}), world.apply({r.maxX(), r.maxY()})};
    q.v[0] = {p[0].x, p[0].y, u0, v1};
    q.v[1] = {p[1].x, p[1].y, u1, v1};
    q.v[2] = {p[2].x, p[2].y, u0, v0};
    q.v[3] = {p[3].x, p[3].y, u1, v0};
    q.color = color;
    return q;
}

inline Quad makeQuad(const Affine& world, const Rect& r, const TextureInfo& t, Color4 color)
{
    return makeQuad(world, r, t.u0, t.v0, t.u1, t.v1, color);
}

}  // namespace lum

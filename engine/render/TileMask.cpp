// Tile masks of pictures and render targets, and quads cut along them.
#include "engine/render/TileMask.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lum {

void maskRuns(const std::vector<uint8_t>& cells, int cols, int rows, TileMask& out)
{
    out.rows = rows;
    out.runs.resize(static_cast<size_t>(rows));
    for (int ty = 0; ty < rows; ++ty) {
        auto& runs = out.runs[static_cast<size_t>(ty)];
        runs.clear();
        for (int tx = 0; tx < cols;) {
            if (!cells[static_cast<size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            int first = tx;
            while (tx < cols && cells[static_cast<size_t>(ty) * cols + tx]) ++tx;
            runs.emplace_back(first, tx);
        }
    }
}

void buildTileMasks(int w, int h, const uint8_t* rgba, TileMask* inkedOut, TileMask* opaqueOut, TileMask* blendedOut)
{
    if (w * h < kMinMaskedPixels) return;
    const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<uint8_t> inked(static_cast<size_t>(cols) * rows, 0), opaque(inked.size(), 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = row[x * 4 + 3];
            if (alpha != 255) opaque[static_cast<size_t>(y / kTile) * cols + x / kTile] = 0;
            if (!alpha) continue;
            const int ty0 = std::max(y - 1, 0) / kTile, ty1 = std::min(y + 1, h - 1) / kTile;
            const int tx0 = std::max(x - 1, 0) / kTile, tx1 = std::min(x + 1, w - 1) / kTile;
            for (int ty = ty0; ty <= ty1; ++ty)
                for (int tx = tx0; tx <= tx1; ++tx) inked[static_cast<size_t>(ty) * cols + tx] = 1;
        }
    }
    auto keep = [&](const std::vector<uint8_t>& tiles, uint8_t missing, TileMask* out) {
        if (!out || std::find(tiles.begin(), tiles.end(), missing) == tiles.end()) return;
        out->width = w;
        out->height = h;
        maskRuns(tiles, cols, rows, *out);
    };
    keep(inked, 0, inkedOut);
    keep(opaque, 1, opaqueOut);
    if (blendedOut && std::find(opaque.begin(), opaque.end(), 1) != opaque.end()) {
        std::vector<uint8_t> blended(opaque.size());
        for (size_t i = 0; i < blended.size(); ++i) blended[i] = (!inkedOut || inked[i]) && !opaque[i];
        blendedOut->width = w;
        blendedOut->height = h;
        maskRuns(blended, cols, rows, *blendedOut);
    }
}

namespace {

// A quad upright on the screen (or turned by right angles) as a map from
// fractions along its first and second edges to corners.
struct QuadMap {
    const Quad& q;
    float du = 0, dv = 0;
    bool upright = false;

    // False for a quad that cannot be cut without moving a pixel.
    bool fits()
    {
        const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2], &c3 = q.v[3];
        if (c0.u != c2.u || c1.u != c3.u || c0.v != c1.v || c2.v != c3.v) return false;
        du = c1.u - c0.u;
        dv = c2.v - c0.v;
        if (du == 0 || dv == 0) return false;
        upright = c0.y == c1.y && c2.y == c3.y && c0.x == c2.x && c1.x == c3.x;
        const bool sideways = c0.x == c1.x && c2.x == c3.x && c0.y == c2.y && c1.y == c3.y;
        return upright || sideways;
    }
    // Texture coordinates as fractions along each side of the quad.
    float alongU(float u) const { return std::clamp((u - q.v[0].u) / du, 0.0f, 1.0f); }
    float alongV(float v) const { return std::clamp((v - q.v[0].v) / dv, 0.0f, 1.0f); }
    // fa along the first edge, fb along the second; each screen axis follows one.
    QuadVertex at(float fa, float fb) const
    {
        auto lerp = [](float from, float to, float f) { return from * (1 - f) + to * f; };
        const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
        float u = lerp(c0.u, c1.u, fa), v = lerp(c0.v, c2.v, fb);
        if (upright) return QuadVertex{lerp(c0.x, c1.x, fa), lerp(c0.y, c2.y, fb), u, v};
        return QuadVertex{lerp(c0.x, c2.x, fb), lerp(c0.y, c1.y, fa), u, v};
    }
    Quad piece(float a0, float a1, float b0, float b1) const
    {
        return {{at(a0, b0), at(a1, b0), at(a0, b1), at(a1, b1)}, q.color};
    }
};

}  // namespace

bool splitOverRuns(const TileMask& m, const Quad& q, std::vector<Quad>& out)
{
    QuadMap map{q};
    if (!map.fits()) return false;
    // Texel edge k of the image, as a fraction along each side of the quad.
    auto alongU = [&](int texel) { return map.alongU(static_cast<float>(texel) / m.width); };
    auto alongV = [&](int texel) { return map.alongV(static_cast<float>(texel) / m.height); };
    for (int ty = 0; ty < m.rows; ++ty) {
        const float b0 = alongV(ty * kTile), b1 = alongV(std::min((ty + 1) * kTile, m.height));
        if (b0 == b1) continue;  // outside the part of the image the quad shows
        for (auto [first, last] : m.runs[static_cast<size_t>(ty)]) {
            const float a0 = alongU(first * kTile), a1 = alongU(std::min(last * kTile, m.width));
            if (a0 == a1) continue;
            out.push_back(map.piece(a0, a1, b0, b1));
        }
    }
    return true;
}

InkedBox inkedBox(int w, int h, const uint8_t* rgba, float u0, float v0, float u1, float v1)
{
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    InkedBox box;
    box.whole = false;
    if (x1 < 0) return box;
    // One texel more on each side: what linear filtering reaches.
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 2, w);
    y1 = std::min(y1 + 2, h);
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return {};
    const float du = (u1 - u0) / static_cast<float>(w), dv = (v1 - v0) / static_cast<float>(h);
    box.u0 = u0 + du * static_cast<float>(x0);
    box.u1 = x1 == w ? u1 : u0 + du * static_cast<float>(x1);
    box.v0 = v0 + dv * static_cast<float>(y0);
    box.v1 = y1 == h ? v1 : v0 + dv * static_cast<float>(y1);
    return box;
}

bool cutToBox(const InkedBox& box, const Quad& q, std::vector<Quad>& out)
{
    if (box.whole) return false;
    QuadMap map{q};
    if (!map.fits()) return false;
    if (box.empty()) return true;
    float a0 = map.alongU(box.u0), a1 = map.alongU(box.u1), b0 = map.alongV(box.v0), b1 = map.alongV(box.v1);
    if (a0 > a1) std::swap(a0, a1);  // the picture drawn flipped
    if (b0 > b1) std::swap(b0, b1);
    if (a0 == 0 && a1 == 1 && b0 == 0 && b1 == 1) return false;
    if (a0 < a1 && b0 < b1) out.push_back(map.piece(a0, a1, b0, b1));
    return true;
}

InkedTiles::InkedTiles(int width, int height)
    : width_(width), height_(height), cols_((width + kTile - 1) / kTile), rows_((height + kTile - 1) / kTile)
{
    inked_.assign(static_cast<size_t>(cols_) * rows_, 0);
    shown_.width = width;
    shown_.height = height;
}

void InkedTiles::blank(bool toColour)
{
    std::fill(inked_.begin(), inked_.end(), 0);
    whole_ = toColour;
    stale_ = true;
}

void InkedTiles::mark(const QuadVertex (&v)[4])
{
    if (whole_) return;
    const auto [x0, y0, x1, y1] = boundsOf(v);
    if (!(x1 >= 0 && y1 >= 0 && x0 < static_cast<float>(width_) && y0 < static_cast<float>(height_))) {
        // Off the target, or not a number: only the first can be ignored.
        if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) whole_ = true;
        return;
    }
    // One pixel more on each side: what linear filtering reaches when shown.
    auto tile = [](float p, int limit) {  // clamped as a float: a huge quad must not overflow the cast
        return static_cast<int>(std::clamp(std::floor(p), 0.0f, static_cast<float>(limit - 1))) / kTile;
    };
    const int tx0 = tile(x0 - 1, width_), tx1 = tile(x1 + 1, width_);
    const int ty0 = tile(y0 - 1, height_), ty1 = tile(y1 + 1, height_);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            uint8_t& cell = inked_[static_cast<size_t>(ty) * cols_ + tx];
            stale_ = stale_ || !cell;
            cell = 1;
        }
}

const TileMask& InkedTiles::runs()
{
    if (stale_) maskRuns(inked_, cols_, rows_, shown_);
    stale_ = false;
    return shown_;
}

}  // namespace lum

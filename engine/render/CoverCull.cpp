// The background drawn around what later opaque pixels cover.
#include "engine/render/CoverCull.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lum {

namespace {

// The whole pixels inside [a0, a1] x [b0, b1].
PixelBox inside(float a0, float a1, float b0, float b1)
{
    return PixelBox{static_cast<int>(std::ceil(a0)), static_cast<int>(std::ceil(b0)), static_cast<int>(std::floor(a1)),
                    static_cast<int>(std::floor(b1))};
}

struct Piece {
    float x0, x1, y0, y1;
};

// The spans of [x0, x1) not covered between ya and yb, as pieces; the same
// span just below grows upward instead of starting a piece. Returns the area shown.
double openBand(const std::vector<PixelBox>& covered, float x0, float x1, float ya, float yb,
                std::vector<std::pair<float, float>>& spans, std::vector<Piece>& pieces)
{
    spans.clear();
    for (const PixelBox& b : covered)
        if (b.y0 <= ya && b.y1 >= yb && b.x1 > x0 && b.x0 < x1)
            spans.emplace_back(std::max(static_cast<float>(b.x0), x0), std::min(static_cast<float>(b.x1), x1));
    std::sort(spans.begin(), spans.end());
    double shown = 0;
    auto open = [&](float from, float to) {
        if (to <= from) return;
        shown += double(to - from) * (yb - ya);
        for (Piece& p : pieces)
            if (p.y1 == ya && p.x0 == from && p.x1 == to) {
                p.y1 = yb;
                return;
            }
        pieces.push_back({from, to, ya, yb});
    };
    float at = x0;
    for (auto [from, to] : spans) {
        open(at, from);
        at = std::max(at, to);
    }
    open(at, x1);
    return shown;
}

// Whether the quad's corners make an upright rectangle, u along its first
// edge and v along its second (the pieces' texture coordinates follow them).
bool upright(const Quad& q)
{
    return q.v[0].y == q.v[1].y && q.v[0].x == q.v[2].x && q.v[3].x == q.v[1].x && q.v[3].y == q.v[2].y &&
           q.v[0].x != q.v[1].x && q.v[0].y != q.v[2].y;
}

// The pieces of [x0, x1) x [y0, y1) outside the covered boxes, band by band
// between their top and bottom edges; returns the area they show.
double openPieces(const std::vector<PixelBox>& covered, float x0, float x1, float y0, float y1,
                  std::vector<Piece>& pieces)
{
    std::vector<float> edges = {y0, y1};
    for (const PixelBox& b : covered)
        for (float e : {static_cast<float>(b.y0), static_cast<float>(b.y1)})
            if (e > y0 && e < y1) edges.push_back(e);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<float, float>> spans;
    double shown = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        shown += openBand(covered, x0, x1, edges[i], edges[i + 1], spans, pieces);
    return shown;
}

// The pieces as quads sampling `q` where they lie. Their outer edges are the
// quad's own, so its rim covers the same pixels.
void piecesOf(const Quad& q, const std::vector<Piece>& pieces, std::vector<Quad>& out)
{
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
    auto uAt = [&](float x) { return c0.u + (x - c0.x) / (c1.x - c0.x) * (c1.u - c0.u); };
    auto vAt = [&](float y) { return c0.v + (y - c0.y) / (c2.y - c0.y) * (c2.v - c0.v); };
    for (const Piece& p : pieces)
        out.push_back({{{p.x0, p.y0, uAt(p.x0), vAt(p.y0)},
                        {p.x1, p.y0, uAt(p.x1), vAt(p.y0)},
                        {p.x0, p.y1, uAt(p.x0), vAt(p.y1)},
                        {p.x1, p.y1, uAt(p.x1), vAt(p.y1)}},
                       q.color});
}

}  // namespace

void CoverCull::first(const Quad& q, bool blendOff)
{
    valid_ = blendOff;
    underlay_ = q;
    covered_.clear();
}

void CoverCull::later(const Quad& q, bool blendOff, BlendFunc blend, const TileMask* opaqueTiles)
{
    if (!valid_ || q.color.a != 255) return;
    if (blendOff) {
        const float x0 = std::min(q.v[0].x, q.v[1].x), x1 = std::max(q.v[0].x, q.v[1].x);
        const float y0 = std::min(q.v[0].y, q.v[2].y), y1 = std::max(q.v[0].y, q.v[2].y);
        covered_.push_back(inside(x0, x1, y0, y1));
        return;
    }
    // Over an opaque texel, straight or premultiplied blending gives the texel.
    const bool keepsNothingBeneath =
        blend.dst == blend::kOneMinusSrcAlpha && (blend.src == blend::kSrcAlpha || blend.src == blend::kOne);
    if (keepsNothingBeneath && opaqueTiles) addTiles(q, *opaqueTiles);
}

void CoverCull::addTiles(const Quad& q, const TileMask& m)
{
    const float x0 = std::min(q.v[0].x, q.v[1].x), x1 = std::max(q.v[0].x, q.v[1].x);
    const float y0 = std::min(q.v[0].y, q.v[2].y), y1 = std::max(q.v[0].y, q.v[2].y);
    // Texel (tu, tv) of the image is at unit x(tu), y(tv) on the screen.
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
    auto xAt = [&](float tu) { return c0.x + (tu / m.width - c0.u) / (c1.u - c0.u) * (c1.x - c0.x); };
    auto yAt = [&](float tv) { return c0.y + (tv / m.height - c0.v) / (c2.v - c0.v) * (c2.y - c0.y); };
    for (int ty = 0; ty < m.rows; ++ty) {
        const float ya = yAt(static_cast<float>(ty * kTile)),
                    yb = yAt(static_cast<float>(std::min((ty + 1) * kTile, m.height)));
        for (auto [first, last] : m.runs[static_cast<size_t>(ty)]) {
            const float xa = xAt(static_cast<float>(first * kTile)),
                        xb = xAt(static_cast<float>(std::min(last * kTile, m.width)));
            PixelBox box = inside(std::max(std::min(xa, xb), x0), std::min(std::max(xa, xb), x1),
                                  std::max(std::min(ya, yb), y0), std::min(std::max(ya, yb), y1));
            if (!box.empty()) covered_.push_back(box);
        }
    }
}

bool CoverCull::cut(std::vector<Quad>& out) const
{
    if (!valid_ || covered_.empty()) return false;
    const Quad& q = underlay_;
    const QuadVertex &c0 = q.v[0], &c1 = q.v[1], &c2 = q.v[2];
    const float x0 = std::min(c0.x, c1.x), x1 = std::max(c0.x, c1.x);
    const float y0 = std::min(c0.y, c2.y), y1 = std::max(c0.y, c2.y);
    std::vector<Piece> pieces;
    const double shown = openPieces(covered_, x0, x1, y0, y1, pieces);
    // Not worth the pieces when little is hidden.
    if (shown > 0.95 * double(x1 - x0) * (y1 - y0)) return false;
    piecesOf(q, pieces, out);
    return true;
}

void CoverCull::reset()
{
    valid_ = false;
    covered_.clear();
}

LaterCovers::Fate LaterCovers::fate(const Quad& q, bool onCentres, std::vector<Quad>& out)
{
    const auto [x0, y0, x1, y1] = boundsOf(q.v);
    // Every pixel whose centre the quad's bounds hold lies within these.
    const PixelBox reach{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    near_.clear();
    for (const PixelBox& b : covered_)
        if (b.intersects(reach)) near_.push_back(b);
    if (near_.empty()) return Fate::Kept;
    std::vector<Piece> pieces;
    const double shown = openPieces(near_, x0, x1, y0, y1, pieces);
    if (shown <= 0) return Fate::Hidden;
    if (!onCentres || !upright(q) || shown > 0.95 * double(x1 - x0) * (y1 - y0)) return Fate::Kept;
    piecesOf(q, pieces, out);
    return Fate::Cut;
}

void LaterCovers::cover(const Quad& q)
{
    if (covered_.size() >= kMaxCovers) return;
    const bool turned = q.v[0].x == q.v[1].x && q.v[0].y == q.v[2].y && q.v[3].y == q.v[1].y && q.v[3].x == q.v[2].x;
    if (!upright(q) && !turned) return;
    const float x0 = std::min(q.v[0].x, q.v[3].x), x1 = std::max(q.v[0].x, q.v[3].x);
    const float y0 = std::min(q.v[0].y, q.v[3].y), y1 = std::max(q.v[0].y, q.v[3].y);
    // Whole pixels only: their centres are inside, so each is painted.
    const PixelBox box = inside(x0, x1, y0, y1);
    if (!box.empty()) covered_.push_back(box);
}

void LaterCovers::reset() { covered_.clear(); }

}  // namespace lum

// Tiles of a picture, as runs along each row of tiles: those holding any
// alpha (only they need drawing), or those wholly opaque (they hide what is
// beneath). A render target keeps its own: the tiles drawn into since it was
// last cleared to transparent black. No GL: the renderer draws the sub-quads
// this cuts.
//
// A quad drawn as the runs of its inked tiles leaves every pixel as the whole
// quad would, under blending that keeps the destination where the source is
// transparent: a skipped tile, grown by the texel linear filtering reaches,
// is transparent throughout.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Backend.h"

namespace lum {

inline constexpr int kTile = 32;                    // tile edge, texels
inline constexpr int kMinMaskedPixels = 256 * 256;  // smaller pictures are drawn whole

struct TileMask {
    int width = 0, height = 0, rows = 0;                 // texels, and rows of tiles
    std::vector<std::vector<std::pair<int, int>>> runs;  // per tile row: [first, last) tile columns
};

// The masks of a large picture in one pass over its texels: the tiles
// holding any alpha in them or a texel around (`inked`, left empty when every
// tile does), the tiles whose every texel is opaque (`opaque`, left empty
// when none is), and the tiles that are drawn but not wholly opaque
// (`blended`: inked ones when `inked` is asked for, else all; left empty
// when no tile is opaque). Any may be null; pictures under kMinMaskedPixels
// get none.
void buildTileMasks(int w, int h, const uint8_t* rgba, TileMask* inked, TileMask* opaque, TileMask* blended = nullptr);

// The part of a picture a quad must draw under blending that keeps the
// destination where the source is transparent: its texels holding any
// alpha and the one around each that linear filtering reaches, as a box of
// the picture's texture coordinates. What lies beside it samples clear
// texels only, filtered any way. For pictures drawn whole (no tile masks):
// a label's transparent margin, a button's clear corners.
struct InkedBox {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // empty when the picture is clear throughout
    bool whole = true;                     // every texel counts: nothing to leave out
    bool empty() const { return !whole && (u1 <= u0 || v1 <= v0); }
};

// The box of a w x h picture lying at [u0, u1] x [v0, v1] of its texture (v0 its top row).
InkedBox inkedBox(int w, int h, const uint8_t* rgba, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// The quad as the part of it inside the box (appended to `out`, nothing when
// it shows none of it), under the same conditions as splitOverRuns. False
// when it is to be drawn whole.
bool cutToBox(const InkedBox& box, const Quad& q, std::vector<Quad>& out);

// The runs of the set cells of a cols x rows grid of tiles, row by row.
void maskRuns(const std::vector<uint8_t>& cells, int cols, int rows, TileMask& out);

// The quad as sub-quads, one per run of `m` (appended to `out`). Only for
// quads upright on the screen (any scale and flip, turns by right angles):
// their seams then lie on the same lines as their neighbours' edges exactly,
// and the outline is the quad's own, so every pixel is covered as the whole
// quad covers it. A tilted quad would split its edges at snapped points and
// shift a pixel here and there: false, and it is drawn whole. The texture
// must map u along the first edge (corner 0 to 1) and v along the second
// (corner 0 to 2).
bool splitOverRuns(const TileMask& m, const Quad& q, std::vector<Quad>& out);

// The tiles of a render target drawn into since its last clear to transparent
// black; texture rows, so row 0 is the bottom of the target.
class InkedTiles {
public:
    InkedTiles() = default;
    InkedTiles(int width, int height);
    // Cleared: to transparent black (no tile holds anything) or to a colour (every tile does).
    void blank(bool toColour);
    // Drawn into where this quad reaches, in target pixels.
    void mark(const QuadVertex (&v)[4]);
    // Every tile counts: the target is drawn whole.
    bool whole() const { return whole_; }
    const TileMask& runs();

private:
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    std::vector<uint8_t> inked_;
    bool whole_ = false;
    TileMask shown_;  // the runs of `inked_`, remade when a tile changes
    bool stale_ = true;
};

}  // namespace lum

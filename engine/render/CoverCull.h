// The hidden background: on the window, pixels that a later quad of the same
// pass paints opaque (an opaque picture, or the opaque tiles of a large one,
// drawn one texel to a pixel at full opacity) show nothing of the background
// beneath, whatever was drawn between; the background is drawn around them.
// Both are drawn on texel centres, so the covered boxes are whole pixels and
// the background's pieces sample exactly as the whole quad would. No GL: the
// renderer draws the pieces in place of the background's quad.
//
// How to use, in order, per pass: first(the pass's first quad), later(each
// quad after it), cut(pieces) when the pass is sent, reset().
#pragma once
#include <vector>

#include "engine/Backend.h"
#include "engine/core/FrameDamage.h"
#include "engine/render/TileMask.h"

namespace lum {

class CoverCull {
public:
    // The pass's first quad; a background only when drawn with blending off.
    void first(const Quad& q, bool blendOff);
    // Whether later quads can still hide part of a background.
    bool active() const { return valid_; }
    // A later quad of the pass, drawn on texel centres: unblended (`blendOff`),
    // or with `blend` over a picture whose opaque tiles are `opaqueTiles` (or none).
    void later(const Quad& q, bool blendOff, BlendFunc blend, const TileMask* opaqueTiles);
    // The background as the pieces of it outside the covered boxes, band by
    // band between their top and bottom edges (appended to `out`); false when
    // there is no background, or too little of it is hidden to be worth pieces.
    bool cut(std::vector<Quad>& out) const;
    void reset();

private:
    void addTiles(const Quad& q, const TileMask& m);

    bool valid_ = false;
    Quad underlay_{};
    std::vector<PixelBox> covered_;
};

// Any quad of a pass beneath later ones drawn with blending off: those
// overwrite every pixel they reach, whatever lay there, so what is wholly
// beneath them is not drawn at all (sampled any way), and what is partly
// beneath them and sampled on texel centres is drawn around them, as the
// background is above. Upright quads cover; the quads beneath may be turned.
//
// How to use, per pass, walking its quads from the last drawn to the first:
// fate(quad) for each, then cover(quad) if it is drawn with blending off;
// reset() before the next pass.
class LaterCovers {
public:
    enum class Fate { Kept, Hidden, Cut };
    // Hidden: no pixel of it shows. Cut: the pieces of it that show are
    // appended to `out` (only when `onCentres` and upright, and worth it).
    Fate fate(const Quad& q, bool onCentres, std::vector<Quad>& out);
    void cover(const Quad& q);
    void reset();

    static constexpr size_t kMaxCovers = 256;  // past this, later quads hide nothing more

private:
    std::vector<PixelBox> covered_;
    std::vector<PixelBox> near_;  // scratch: the covers over one quad
};

}  // namespace lum

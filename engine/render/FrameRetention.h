// The window frame held until it is presented, beside the picture shown: the
// same list of quads over the same texture contents is the same picture, so
// nothing is drawn and nothing presented; otherwise only the boxes around the
// quads that differ are drawn again. No GL: this says what to draw and show,
// the renderer draws it.
//
// The rest of the picture is in the back buffer where the platform shows
// boxes of it without a swap (`Kept`: X11's copy-sub-buffer) or says how old
// it is (`Aged`: buffer age); elsewhere (`Copied`) a copy of it is kept and
// put back first.
//
// How to use, in order, per frame: begin(clear), add(...) each quad, end();
// at the present (or a read, or a texture let go) plan(...), draw what the
// plan says from heldQuads(), settle(plan); then present() says what to show.
// Drawing with no frame begun goes on top of the picture shown (the desktop's
// banner strip): add() starts from that picture's own quads, so a strip drawn
// again each frame is the same picture, not a darker one.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Backend.h"
#include "engine/core/FrameDamage.h"

namespace lum {

class FrameRetention {
public:
    enum class BackBuffer { Kept, Aged, Copied };
    // `age`: for Aged, how many presents ago the back buffer's picture was shown (0: unknown).
    explicit FrameRetention(BackBuffer kind, std::function<int()> age = {});

    // A new frame; one begun and never planned is simply dropped.
    void begin(Color4 clear);
    void add(const TextureInfo& t, const Quad& q, BlendFunc blend);
    void end();

    // Whether a frame is held (begun, or drawn on top of the picture shown).
    bool holding() const { return holding_; }
    // Whether the held frame draws this texture (a region of it, for a page).
    bool holds(const TextureInfo& t) const;
    // A texture gone: the picture shown no longer draws it.
    void forget(const TextureInfo& t);
    // The window lost what it showed: the next plan draws it whole.
    void expose() { exposed_ = true; }
    // True once after expose(), and the picture shown is held again to be drawn whole.
    bool takeExposed();

    struct Plan {
        bool changed = false;      // false: the held frame is the picture shown
        bool whole = false;        // draw all of it, else only `boxes`
        bool restoreKept = false;  // put the kept copy back first (Copied, after a present)
        bool keepCopy = false;     // copy what was drawn into the kept copy (Copied)
        Damage boxes;              // where to draw
        Damage damage;             // what differs from the picture shown
    };
    // The held frame against the picture shown on a w x h window showing a
    // canvas of `units`; nullopt when no frame is held. `contentOf` gives each
    // texture's content number now.
    std::optional<Plan> plan(bool whole, int w, int h, Size units,
                             const std::function<uint64_t(const TextureInfo&)>& contentOf);
    // The plan drawn: the held frame is now the picture shown. `frameOpen`
    // while its frame is still being drawn (a read in the middle).
    void settle(const Plan& p, bool frameOpen);

    const std::vector<DrawnQuad>& heldQuads() const { return frame_; }
    const std::vector<TextureInfo>& heldTextures() const { return frameTextures_; }
    Color4 heldClear() const { return clear_; }
    const std::vector<DrawnQuad>& shownQuads() const { return shown_; }
    const std::vector<TextureInfo>& shownTextures() const { return shownTextures_; }
    Color4 shownClear() const { return shownClear_; }

    // Whether anything was drawn since the last present.
    bool unpresented() const { return unpresented_; }
    // The boxes a present shows (the whole window when drawn whole), or
    // nullopt when nothing was drawn since the last: the frame is skipped.
    std::optional<std::vector<PixelBox>> present(int w, int h);

private:
    void holdOnTopOfShown();

    BackBuffer kind_;
    std::function<int()> age_;
    bool holding_ = false;
    std::vector<DrawnQuad> frame_, shown_;
    std::vector<TextureInfo> frameTextures_, shownTextures_;
    size_t frameBegun_ = 0, shownBegun_ = 0;  // quads of the frame itself, before any drawn on top
    Color4 clear_{}, shownClear_{};
    bool shownValid_ = false;
    bool exposed_ = false;
    // Drawn into the back buffer since the last present: nothing, all of it
    // (`unpresentedWhole_`), or `unpresentedDamage_`.
    bool unpresented_ = false;
    bool unpresentedWhole_ = false;
    Damage unpresentedDamage_;
    DamageHistory history_;
    int width_ = 0, height_ = 0;  // the window size of the picture shown
    bool keptValid_ = false;      // the kept copy holds the picture shown
};

}  // namespace lum

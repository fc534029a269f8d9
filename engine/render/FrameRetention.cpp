// The held frame, the picture shown, and what a present draws and shows.
#include "engine/render/FrameRetention.h"

#include <algorithm>
#include <utility>

namespace lum {

namespace {

// Pictures on one atlas page share its id, so the uv corners are needed to tell them apart.
bool sameRegion(const TextureInfo& a, const TextureInfo& b)
{
    return a.id == b.id && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

}  // namespace

FrameRetention::FrameRetention(BackBuffer kind, std::function<int()> age) : kind_(kind), age_(std::move(age)) {}

void FrameRetention::begin(Color4 clear)
{
    holding_ = true;
    frame_.clear();
    frameTextures_.clear();
    frameBegun_ = 0;
    clear_ = clear;
}

// frame_ and frameTextures_ run in step, index by index. The content number stays 0 here until
// plan fills it in.
void FrameRetention::add(const TextureInfo& t, const Quad& q, BlendFunc blend)
{
    if (!holding_) holdOnTopOfShown();
    frame_.push_back({t.id, 0, blend, q});
    frameTextures_.push_back(t);
}

// Quads added after this mark are drawn on top: with 40 quads here and 2 more later,
// holdOnTopOfShown starts again from the 40 alone.
void FrameRetention::end() { frameBegun_ = frame_.size(); }

void FrameRetention::holdOnTopOfShown()
{
    holding_ = true;
    frame_.assign(shown_.begin(), shown_.begin() + static_cast<long>(shownBegun_));
    frameTextures_.assign(shownTextures_.begin(), shownTextures_.begin() + static_cast<long>(shownBegun_));
    frameBegun_ = shownBegun_;
    clear_ = shownClear_;
}

bool FrameRetention::holds(const TextureInfo& t) const
{
    return holding_ && std::any_of(frameTextures_.begin(), frameTextures_.end(),
                                   [&t](const TextureInfo& o) { return sameRegion(o, t); });
}

void FrameRetention::forget(const TextureInfo& t)
{
    for (size_t i = 0; i < shownTextures_.size(); ++i)
        if (sameRegion(shownTextures_[i], t)) {
            // The entry is emptied rather than removed, which keeps both lists in step and
            // shownBegun_ correct.
            shownTextures_[i] = {};
            shown_[i].content = 0;
        }
}

// plan does not look at the exposed flag, so the caller has to pass `whole` itself after a true
// result.
bool FrameRetention::takeExposed()
{
    if (!exposed_) return false;
    exposed_ = false;
    if (!holding_) holdOnTopOfShown();
    return true;
}

std::optional<FrameRetention::Plan> FrameRetention::plan(bool whole, int w, int h, Size units,
                                                         const std::function<uint64_t(const TextureInfo&)>& contentOf)
{
    if (!holding_) return std::nullopt;
    holding_ = false;
    // At a new size neither the picture shown nor the kept copy can be reused, so both are
    // dropped.
    if (width_ != w || height_ != h) {
        width_ = w;
        height_ = h;
        shownValid_ = false;
        keptValid_ = false;
    }
    // Contents are read now rather than in add, so a texture changed since then counts with its
    // present pixels.
    for (size_t i = 0; i < frame_.size(); ++i) frame_[i].content = contentOf(frameTextures_[i]);
    const bool copied = kind_ == BackBuffer::Copied;
    Plan p;
    // A different clear colour can show anywhere, so it cannot be reduced to boxes around quads.
    p.whole = whole || !shownValid_ || !(clear_ == shownClear_) || (copied && !keptValid_);
    if (!p.whole) addChanges(shown_, frame_, units, w, h, p.damage);
    p.changed = p.whole || !p.damage.empty();
    p.boxes = p.damage;
    // Only the first drawing after a present meets an older buffer; once something unpresented is
    // in it, the buffer is already up to date.
    if (p.changed && !p.whole && kind_ == BackBuffer::Aged && !unpresented_) {
        // The back buffer is older than the picture shown: what changed since then too.
        std::optional<Damage> since = history_.since(age_ ? age_() : 0, p.damage);
        if (since) p.boxes = *since;
        else p.whole = true;
    }
    // Most of the window changed: one pass costs less than many boxes.
    if (!p.whole && p.boxes.area() * 2 > static_cast<long long>(w) * h) p.whole = true;
    // After a swap the back buffer holds nothing known: the kept copy first.
    p.restoreKept = copied && !p.whole && !unpresented_;
    p.keepCopy = copied;
    return p;
}

void FrameRetention::settle(const Plan& p, bool frameOpen)
{
    // Several plans may be settled before one present, so their damage adds up, and one whole
    // drawing makes the total whole.
    if (p.changed) {
        keptValid_ = keptValid_ || p.keepCopy;
        unpresented_ = true;
        unpresentedWhole_ = unpresentedWhole_ || p.whole;
        unpresentedDamage_.add(p.damage);
    }
    // After the swap heldQuads() returns the previous picture's list, so the drawing must be
    // finished before this call.
    shown_.swap(frame_);
    shownTextures_.swap(frameTextures_);
    // In an open frame end() has not set the mark yet, so all quads so far count as the frame's
    // own; otherwise the next add would start without them.
    shownBegun_ = frameOpen ? shown_.size() : frameBegun_;
    shownClear_ = clear_;
    shownValid_ = true;
}

std::optional<std::vector<PixelBox>> FrameRetention::present(int w, int h)
{
    if (!unpresented_) return std::nullopt;
    std::vector<PixelBox> boxes = unpresentedWhole_ ? std::vector<PixelBox>{{0, 0, w, h}} : unpresentedDamage_.boxes();
    // The history is told of each present, with nullopt standing for a whole one, so that plan can
    // ask what changed since an older buffer.
    if (kind_ == BackBuffer::Aged)
        history_.presented(unpresentedWhole_ ? std::nullopt : std::optional(unpresentedDamage_));
    unpresented_ = unpresentedWhole_ = false;
    unpresentedDamage_.clear();
    return boxes;
}

}  // namespace lum

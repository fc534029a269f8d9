// What changed between two frames, as a few rectangles of window pixels.
//
// A frame is the list of quads it draws, in order, each with the texture it
// samples and a number that changes whenever that texture's pixels change. A
// pixel comes out the same as last time when the quads covering it, in order,
// are the same: so only pixels under a quad that differs (where it was, and
// where it is) need drawing again.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/Backend.h"

namespace lum {

struct DrawnQuad {
    uint32_t texture = 0;
    uint64_t content = 0;  // the texture's pixels: changes with them
    BlendFunc blend;
    Quad quad;
    bool operator==(const DrawnQuad& o) const;  // bit for bit; a NaN corner never equals
};

// Window pixels [x0, x1) x [y0, y1), origin bottom left.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox unite(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// The pixels a quad can touch on a w x h window showing a canvas of `units`:
// its corners' bounds, grown by a pixel, clipped to the window.
PixelBox pixelsOf(const Quad& q, Size units, int w, int h);

// A few boxes holding every pixel added; overlapping ones are merged, and
// past kMaxBoxes the pair whose union wastes least.
class Damage {
public:
    static constexpr size_t kMaxBoxes = 4;
    void add(const PixelBox& b);
    void add(const Damage& d);
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    long long area() const;
    void clear() { boxes_.clear(); }

private:
    std::vector<PixelBox> boxes_;
};

// Adds to `out` the pixels of every quad of `before` or `after` that is not
// matched in the other: quad by quad when both have as many, otherwise all
// between the longest shared start and the longest shared end.
void addChanges(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& after, Size units, int w, int h,
                Damage& out);

// The damage of the last frames presented, for a buffer that holds the
// picture of `age` presents ago (EGL's buffer age): what must be drawn into it
// is the union of the frames since. Nothing (draw it all) when the age is
// unknown (0) or older than the history kept.
class DamageHistory {
public:
    static constexpr int kFrames = 4;
    // A present of this damage; nullopt for a whole frame.
    void presented(const std::optional<Damage>& d);
    std::optional<Damage> since(int age, const Damage& now) const;
    void forget() { frames_.clear(); }

private:
    std::deque<std::optional<Damage>> frames_;  // newest first
};

}  // namespace lum

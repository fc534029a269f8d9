// Damage between frames: quads compared, boxes merged, the history of presents.
#include "engine/core/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lum {

// Turns two lists of drawn quads into a few window rectangles to redraw. addChanges picks out the
// quads without an equal partner, pixelsOf maps each to a clipped pixel box, and Damage::add folds
// that box into a small set whose boxes never overlap. DamageHistory keeps the damage of recent
// presents, so since() can add it to the current damage for a buffer several presents old.
bool DrawnQuad::operator==(const DrawnQuad& o) const
{
    if (texture != o.texture || content != o.content || !(blend == o.blend) || !(quad.color == o.quad.color))
        return false;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex &a = quad.v[i], &b = o.quad.v[i];
        if (!(a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v)) return false;
    }
    return true;
}

PixelBox PixelBox::unite(const PixelBox& o) const
{
    // An empty box must not count: a default one sits at the origin and would stretch the union to
    // that corner.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox pixelsOf(const Quad& q, Size units, int w, int h)
{
    float x0 = q.v[0].x, x1 = x0, y0 = q.v[0].y, y1 = y0;
    for (const QuadVertex& v : q.v) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const float sx = static_cast<float>(w) / units.width, sy = static_cast<float>(h) / units.height;
    // Not a number anywhere: it could be anywhere.
    if (std::isnan(x0 + x1 + y0 + y1)) return {0, 0, w, h};
    // Clamped as floats first: a huge quad must not overflow the cast.
    auto clampTo = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
    // At scale 2, x from 10.2 to 20.5 gives floor(20.4) - 1 = 19 and ceil(41) + 1 = 42. A quad
    // wholly outside the window clamps to equal edges, an empty box that Damage::add drops.
    return {clampTo(std::floor(x0 * sx) - 1, w), clampTo(std::floor(y0 * sy) - 1, h),
            clampTo(std::ceil(x1 * sx) + 1, w), clampTo(std::ceil(y1 * sy) + 1, h)};
}

void Damage::add(const PixelBox& b)
{
    if (b.empty()) return;
    PixelBox box = b;
    // Whatever overlaps joins it, and the grown box may overlap more.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].intersects(box)) {
                box = box.unite(boxes_[i]);
                boxes_.erase(boxes_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
    }
    boxes_.push_back(box);
    if (boxes_.size() <= kMaxBoxes) return;
    size_t bestA = 0, bestB = 1;
    long long bestWaste = -1;
    for (size_t i = 0; i < boxes_.size(); ++i)
        for (size_t j = i + 1; j < boxes_.size(); ++j) {
            // The pixels the union would cover that neither box does. Stored boxes are disjoint,
            // so this is never negative and -1 can mean no pair yet. Two 10x10 boxes 10 apart in a
            // row: 300 - 100 - 100 = 100.
            long long waste = boxes_[i].unite(boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
            if (bestWaste < 0 || waste < bestWaste) {
                bestWaste = waste;
                bestA = i;
                bestB = j;
            }
        }
    PixelBox joined = boxes_[bestA].unite(boxes_[bestB]);
    // The later index goes first, since erasing bestA would shift bestB.
    boxes_.erase(boxes_.begin() + static_cast<long>(bestB));
    boxes_.erase(boxes_.begin() + static_cast<long>(bestA));
    // The joined box may overlap a third one, so it goes through add again. Three boxes are left
    // by now, so this call cannot exceed the limit.
    add(joined);
}

void Damage::add(const Damage& d)
{
    for (const PixelBox& b : d.boxes_) add(b);
}

long long Damage::area() const
{
    long long a = 0;
    for (const PixelBox& b : boxes_) a += b.area();
    return a;
}

void addChanges(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& after, Size units, int w, int h,
                Damage& out)
{
    // Both places count: the old one must show what lay beneath, the new one the quad itself.
    auto both = [&](const DrawnQuad& a, const DrawnQuad& b) {
        out.add(pixelsOf(a.quad, units, w, h));
        out.add(pixelsOf(b.quad, units, w, h));
    };
    if (before.size() == after.size()) {
        for (size_t i = 0; i < before.size(); ++i)
            if (!(before[i] == after[i])) both(before[i], after[i]);
        return;
    }
    const size_t shortest = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shortest && before[head] == after[head]) ++head;
    // Stopping at shortest - head keeps a quad from being matched in both runs. For A B C against
    // A X B C, head is 1 and tail 2, so only X is added.
    size_t tail = 0;
    while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    for (size_t i = head; i < before.size() - tail; ++i) out.add(pixelsOf(before[i].quad, units, w, h));
    for (size_t i = head; i < after.size() - tail; ++i) out.add(pixelsOf(after[i].quad, units, w, h));
}

void DamageHistory::presented(const std::optional<Damage>& d)
{
    frames_.push_front(d);
    if (frames_.size() > static_cast<size_t>(kFrames)) frames_.pop_back();
}

std::optional<Damage> DamageHistory::since(int age, const Damage& now) const
{
    // Age 1 needs only the current damage, age 3 also the two newest entries. Four kept frames
    // therefore serve ages up to 5.
    if (age <= 0 || age - 1 > static_cast<int>(frames_.size())) return std::nullopt;
    Damage all = now;
    for (int i = 0; i < age - 1; ++i) {
        // A whole-frame present in between has no boxes to add, so everything must be drawn.
        if (!frames_[static_cast<size_t>(i)]) return std::nullopt;
        all.add(*frames_[static_cast<size_t>(i)]);
    }
    return all;
}

}  // namespace lum

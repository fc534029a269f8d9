// Atlas pages: shelves of slots, and small pictures shared by their pixels.
#include "engine/render/AtlasPacker.h"

#include <cmath>
#include <cstring>

namespace lum {

namespace {

// Width and height go into the seed, so the same bytes laid out as 2x8 and 4x4 start from
// different values. The result only narrows the search: findShared still compares the pixels
// themselves.
uint64_t pictureHash(int w, int h, const uint8_t* rgba)
{
    uint64_t hash = 1469598103934665603ull ^ (static_cast<uint64_t>(w) << 32 | static_cast<uint64_t>(h));
    size_t n = static_cast<size_t>(w) * h * 4, i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, rgba + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        // Multiplication carries differences only towards the high bits, so these are folded down
        // before the next word.
        hash ^= hash >> 29;
    }
    for (; i < n; ++i) hash = (hash ^ rgba[i]) * 1099511628211ull;
    return hash;
}

// The page sits in the upper 32 bits, y in bits 16 to 31 and x in bits 0 to 15. Both coordinates
// must stay within 0 to 65535 or they spill into their neighbours; corners on a 1024-pixel page
// do.
uint64_t regionKey(uint32_t page, int x, int y)
{
    return (static_cast<uint64_t>(page) << 32) | (static_cast<uint64_t>(y) << 16) | static_cast<uint64_t>(x);
}

}  // namespace

bool AtlasPacker::Page::allocate(int w, int h, Slot& out)
{
    for (size_t i = 0; i < freeSlots.size(); ++i) {
        Slot s = freeSlots[i];
        // A freed slot may be larger than asked, but not wastefully so: a 10x10 request accepts an
        // area up to 264, so 16x16 (256) passes and 17x16 (272) does not. The slot keeps its full
        // size and is later given back whole.
        if (s.w >= w && s.h >= h && s.w * s.h <= 2 * w * h + 64) {
            freeSlots.erase(freeSlots.begin() + static_cast<long>(i));
            out = s;
            return true;
        }
    }
    for (auto& sh : shelves) {
        // For h = 20, shelves 20 to 32 high qualify; taller ones are left for taller pictures.
        if (sh.h >= h && sh.h <= h + h / 2 + 2 && sh.x + w <= kPageSize) {
            // The slot takes the shelf's height rather than h, so the spare rows come back with it
            // when it is freed.
            out = {sh.x, sh.y, w, sh.h};
            sh.x += w;
            return true;
        }
    }
    if (nextY + h <= kPageSize) {
        // The shelf's x starts at w because its first slot is handed out here. A picture within
        // kMaxEdge is at most 514 wide with its border, so it fits across an empty shelf.
        shelves.push_back({nextY, h, w});
        out = {0, nextY, w, h};
        nextY += h;
        return true;
    }
    return false;
}

std::vector<uint8_t> AtlasPacker::withBorder(int w, int h, const uint8_t* rgba)
{
    const int sw = w + 2, sh = h + 2;
    std::vector<uint8_t> buf(static_cast<size_t>(sw) * sh * 4);
    for (size_t i = 0; i < buf.size(); i += 4) {
        buf[i] = buf[i + 1] = buf[i + 2] = 255;
        buf[i + 3] = 0;
    }
    // Each row lands one row down and one texel in: for w = 2, sw is 4 and the first row starts at
    // texel 5, byte 20.
    for (int y = 0; y < h; ++y)
        std::memcpy(&buf[(static_cast<size_t>(y + 1) * sw + 1) * 4], rgba + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    return buf;
}

std::optional<TextureInfo> AtlasPacker::findShared(int w, int h, const uint8_t* rgba)
{
    // The same limit as in keep: larger pictures are never entered in shared_, so hashing them
    // would be wasted.
    if (w * h > kMaxSharedPixels) return std::nullopt;
    const uint64_t hash = pictureHash(w, h, rgba);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    auto [first, last] = shared_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        // at() relies on forget dropping the shared_ entry together with its region.
        Region& r = regions_.at(it->second);
        if (r.info.width == w && r.info.height == h && std::memcmp(r.pixels.data(), rgba, bytes) == 0) {
            r.refs++;
            return r.info;
        }
    }
    return std::nullopt;
}

// The slot is taken at once, but the page's live count rises only in keep, so each place needs its
// keep.
std::optional<AtlasPacker::Place> AtlasPacker::place(int w, int h)
{
    Place p;
    for (auto& page : pages_)
        if (page.allocate(w + 2, h + 2, p.slot)) {
            p.page = page.texture;
            return p;
        }
    return std::nullopt;
}

void AtlasPacker::addPage(uint32_t texture)
{
    Page p;
    p.texture = texture;
    pages_.push_back(std::move(p));
}

void AtlasPacker::makePagesPermanent()
{
    for (auto& p : pages_) p.permanent = true;
}

TextureInfo AtlasPacker::keep(const Place& p, int w, int h, const uint8_t* rgba, uint64_t content)
{
    if (Page* page = pageOf(p.page)) page->live++;
    const Slot& slot = p.slot;
    TextureInfo info;
    info.id = p.page;
    info.width = w;
    info.height = h;
    // The uv range skips the border: a picture 30 wide in a slot at x = 0 spans 1/1024 to 31/1024.
    // keyOf depends on this one-pixel offset.
    info.u0 = static_cast<float>(slot.x + 1) / kPageSize;
    info.v0 = static_cast<float>(slot.y + 1) / kPageSize;
    info.u1 = static_cast<float>(slot.x + 1 + w) / kPageSize;
    info.v1 = static_cast<float>(slot.y + 1 + h) / kPageSize;
    const uint64_t key = regionKey(p.page, slot.x, slot.y);
    Region& r = regions_[key];
    r = Region{};
    r.slot = slot;
    r.info = info;
    r.content = content;
    if (w * h <= kMaxSharedPixels) {
        r.hash = pictureHash(w, h, rgba);
        r.pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        shared_.emplace(r.hash, key);
    }
    return info;
}

// A picture's region is found by the slot corner its uv starts from.
uint64_t AtlasPacker::keyOf(const TextureInfo& t)
{
    // Undoes the offset added in keep: u0 = 1/1024 gives 1, less the border 0, the slot's x.
    const int x = static_cast<int>(std::lround(t.u0 * kPageSize)) - 1;
    const int y = static_cast<int>(std::lround(t.v0 * kPageSize)) - 1;
    return regionKey(t.id, x, y);
}

// Frees nothing: after the last use the region stays in the maps with zero refs, where findShared
// can still match it, until forget.
std::optional<TextureInfo> AtlasPacker::release(const TextureInfo& t)
{
    if (!pageOf(t.id)) return std::nullopt;
    auto it = regions_.find(keyOf(t));
    if (it == regions_.end() || --it->second.refs > 0) return std::nullopt;
    return it->second.info;
}

uint32_t AtlasPacker::forget(const TextureInfo& region)
{
    Page* page = pageOf(region.id);
    auto it = regions_.find(keyOf(region));
    if (!page || it == regions_.end()) return 0;
    if (!it->second.pixels.empty()) {
        auto [first, last] = shared_.equal_range(it->second.hash);
        // Different pictures may share a hash, so only the entry naming this region is erased.
        for (auto s = first; s != last; ++s)
            if (s->second == it->first) {
                shared_.erase(s);
                break;
            }
    }
    page->freeSlots.push_back(it->second.slot);
    regions_.erase(it);
    // The count drops before the permanent test, so it stays right on permanent pages too.
    if (--page->live > 0 || page->permanent) return 0;
    // The labels of a screen left leave no page behind for the next screen's few.
    const uint32_t texture = page->texture;
    // Erasing moves the later pages and leaves `page` unusable, which is why the texture was
    // copied first.
    pages_.erase(pages_.begin() + (page - pages_.data()));
    return texture;
}

bool AtlasPacker::isPage(uint32_t texture) const
{
    for (const Page& p : pages_)
        if (p.texture == texture) return true;
    return false;
}

uint64_t AtlasPacker::contentOf(const TextureInfo& t) const
{
    auto r = regions_.find(keyOf(t));
    return r == regions_.end() ? 0 : r->second.content;
}

std::vector<uint32_t> AtlasPacker::pages() const
{
    std::vector<uint32_t> ids;
    for (const Page& p : pages_) ids.push_back(p.texture);
    return ids;
}

AtlasPacker::Page* AtlasPacker::pageOf(uint32_t texture)
{
    for (Page& p : pages_)
        if (p.texture == texture) return &p;
    return nullptr;
}

}  // namespace lum

// Where label pictures go on the shared atlas pages: shelves of slots, slots
// given back and taken again, and small pictures shared by their pixels (a
// grid of letters uploads each letter once). No GL: the renderer makes the
// pages and uploads into the slots this hands out.
//
// How to use, in order:
//   1. findShared(w, h, rgba): a picture already packed with these pixels,
//      counted once more; else
//   2. place(w, h): a slot on some page (nullopt: addPage, then place again);
//   3. withBorder(...) is what to upload there, and keep(...) records it;
//   4. release(t) when a use ends: the picture's region when that was its
//      last use, which forget(region) then frees; a page left empty goes
//      with it, for the renderer to delete.
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"

namespace lum {

class AtlasPacker {
public:
    static constexpr int kPageSize = 1024;              // page edge, pixels
    static constexpr int kMaxEdge = 512;                // bigger pictures get their own texture
    static constexpr int kMaxSharedPixels = 128 * 128;  // up to this, pictures are shared by content

    // A slot holds one picture with a one-pixel transparent border, so linear
    // filtering at a picture's edge never reaches its neighbour.
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Place {
        uint32_t page = 0;  // the page's texture
        Slot slot;
    };

    static bool fits(int w, int h) { return w <= kMaxEdge && h <= kMaxEdge; }
    // The picture inside a border of transparent white (labels are white, so
    // filtering into the border fades alpha without darkening).
    static std::vector<uint8_t> withBorder(int w, int h, const uint8_t* rgba);

    std::optional<TextureInfo> findShared(int w, int h, const uint8_t* rgba);
    // A slot for a w x h picture and its border, on the first page with room.
    std::optional<Place> place(int w, int h);
    // A new, empty page of the renderer's making.
    void addPage(uint32_t texture);
    // Every page so far is kept whole even when it holds nothing (the white block).
    void makePagesPermanent();
    // The picture now in `p`: its texture, and `content`, the number that
    // tells its pixels from whatever the slot held before.
    TextureInfo keep(const Place& p, int w, int h, const uint8_t* rgba, uint64_t content);

    std::optional<TextureInfo> release(const TextureInfo& t);
    // The page's texture when the region was the last picture on a page that
    // is not permanent (the page is gone), else 0.
    uint32_t forget(const TextureInfo& region);

    bool isPage(uint32_t texture) const;
    uint64_t contentOf(const TextureInfo& t) const;  // 0: not a picture packed here
    std::vector<uint32_t> pages() const;

private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        uint32_t texture = 0;
        std::vector<Shelf> shelves;
        std::vector<Slot> freeSlots;
        int nextY = 0;
        int live = 0;  // pictures in use; at 0 the page goes
        bool permanent = false;
        bool allocate(int w, int h, Slot& out);
    };
    struct Region {
        Slot slot;
        TextureInfo info;
        int refs = 1;
        uint64_t hash = 0;
        std::vector<uint8_t> pixels;  // kept for small pictures, to match a new one exactly
        uint64_t content = 0;
    };
    Page* pageOf(uint32_t texture);
    static uint64_t keyOf(const TextureInfo& t);

    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Region> regions_;        // live pictures by page and slot corner
    std::unordered_multimap<uint64_t, uint64_t> shared_;  // picture hash -> region
};

}  // namespace lum

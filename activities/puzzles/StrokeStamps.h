// Stamps in a row along a finger's move, drawn into a canvas: the colouring
// screen paints with them and the tracing screen erases with them. The sprites
// are kept between moves and reused, one pool per picture (a stamp never
// changes its picture), so a fast stroke of hundreds of points allocates
// nothing and a change of tool costs nothing either.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace lumora {

class StrokeStamps {
public:
    // Draws `count` stamps of `file` one point apart from L back towards P, at
    // L + (P - L) * i / d with d the move's length, into the canvas (between its
    // begin and end), at most the canvas's diagonal of them: the longest move
    // across it. `dress(sprite)` gives each stamp its look before it is drawn.
    template <class Dress>
    void drawAlong(lum::RenderTarget& canvas, const char* file, lum::Vec2 L, lum::Vec2 P, size_t count, Dress dress)
    {
        std::vector<lum::Ref<lum::Sprite>>& pool = poolOf(file);
        const float d = L.distance(P);
        count = std::min(count, canvas.diagonalPoints());
        last_.clear();
        for (size_t i = 0; i < count; ++i) {
            if (i == pool.size()) pool.emplace_back(lum::Sprite::create(file));
            lum::Sprite* s = pool[i].get();
            dress(*s);
            s->setPosition(L + (P - L) * (static_cast<float>(i) / d));
            canvas.drawNode(*s);
            last_.push_back(s);
        }
    }
    // The stamps of the last move drawn.
    const std::vector<lum::Sprite*>& last() const { return last_; }

private:
    std::vector<lum::Ref<lum::Sprite>>& poolOf(const char* file)
    {
        for (auto& [name, pool] : pools_)
            if (name == file) return pool;
        return pools_.emplace_back(file, std::vector<lum::Ref<lum::Sprite>>{}).second;
    }

    std::vector<std::pair<std::string, std::vector<lum::Ref<lum::Sprite>>>> pools_;
    std::vector<lum::Sprite*> last_;
};

}  // namespace lumora
